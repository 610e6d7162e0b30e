/*
 * Runs the phases of a frame in a fixed order and keeps track of the current engine, a new engine
 * standing in for the previous one until it is destroyed.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace eng {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : dealSeed(std::random_device{}()), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // The scenes go first so that onDestroy still finds the engine and its subsystems.
    scenes.clear();
    // Relies on engines being destroyed in the reverse order of their creation.
    gCurrent = previous_;
}

Engine* Engine::instance() {
    return gCurrent;
}

Engine& Engine::current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

void Engine::seed(std::uint32_t s) {
    random.seed(s);
    dealSeed = s ^ 0x9E3779B9u;
}

void Engine::step(double frameSeconds) {
    clock.beginFrame(frameSeconds);
    if (inputPhase) inputPhase();
    outside.runPosted();
    scheduler.runDue();
    scenes.update(clock.deltaTime());
    if (tweenPhase) tweenPhase();
    routines.runDue();
    if (drawPhase) drawPhase();
    scenes.endFrame();
}

double Engine::secondsUntilDue() const {
    const Scheduler::Due calls = scheduler.nextDue(), steps = routines.nextDue();
    const double unscaled = std::min(calls.unscaledTime, steps.unscaledTime) - clock.unscaledTime();
    double scaled = std::numeric_limits<double>::infinity();
    // Turns game time into unscaled seconds: a call 1 s away at scale 0.5 is a wait of 2 s. While
    // time stands still this stays infinite, leaving only the unscaled calls to count.
    if (clock.timeScale() > 0) scaled = (std::min(calls.time, steps.time) - clock.time()) / clock.timeScale();
    return std::max(0.0, std::min(scaled, unscaled));
}

void Engine::advance(double seconds, double frameSeconds) {
    // Rounded, so that 0.5 s in frames of 1/60 s is 30 steps even if the quotient falls just
    // short.
    const auto n = static_cast<long long>(std::llround(seconds / frameSeconds));
    for (long long i = 0; i < n; ++i) step(frameSeconds);
}

}  // namespace eng
