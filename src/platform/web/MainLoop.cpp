#include "platform/core/MainLoop.h"

#include <emscripten.h>

#include <memory>

namespace eng {

namespace {

void step(void* arg) {
    auto* frame = static_cast<std::function<FrameEnd()>*>(arg);
    if (!(*frame)().over) return;
    emscripten_cancel_main_loop();
    delete frame;
}

}  // namespace

void runFrames(std::function<FrameEnd()> frame, double) {
    // No waiting here: the browser calls back once a display refresh, and the page must keep its thread.
    auto held = std::make_unique<std::function<FrameEnd()>>(std::move(frame));
    emscripten_set_main_loop_arg(step, held.release(), 0, false);
}

}  // namespace eng
