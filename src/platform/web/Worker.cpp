#include "platform/core/OutsideWork.h"

namespace eng {

// No thread: each piece runs on the main loop at the start of the next frame, unless the worker has gone.
struct Worker::State {
    OutsideWork& outside;
    bool alive = true;
};

Worker::Worker(OutsideWork& outside) : state_(std::make_shared<State>(State{outside})) {}

Worker::~Worker() {
    state_->alive = false;
}

void Worker::run(std::function<void()> piece) {
    state_->outside.later([state = state_, piece = std::move(piece)] {
        if (state->alive) piece();
    });
}

}  // namespace eng
