#include "platform/core/MainLoop.h"

#include <SDL.h>

#include <cmath>

namespace eng {

void runFrames(std::function<FrameEnd()> frame, double frameSeconds) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const FrameEnd end = frame();
        if (end.over) return;
        if (!end.drawn) {
            // The event stays queued for the next frame to read.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::lround(end.idle * 1000)));
            continue;
        }
        // Presenting waits for the display's refresh; without vsync (or minimised), keep to the frame rate.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
    }
}

}  // namespace eng
