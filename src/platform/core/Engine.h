#pragma once
#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideWork.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/scene/SceneManager.h"

namespace eng {

class TweenManager;
class Input;
class Renderer;
class Audio;
class Prefs;
class AssetStore;
class Culture;
struct Services;

// The engine of one run: the clock, deferred calls, routines, the scenes, and the subsystems the
// application plugs in. One engine is current at a time (the game reaches it through Engine::current()).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance();
    static Engine& current();

    Clock clock;
    Log log;
    Random random;  // effects and everything else
    // The seed of the game's dealing stream, a stream of its own so that a seed reproduces a deal whatever
    // the effects draw; from the device's entropy unless the run is seeded.
    std::uint32_t dealSeed;
    Scheduler scheduler{clock};
    RoutineRunner routines{clock};
    OutsideWork outside;  // answers of work done off the main loop
    SceneManager scenes;

    std::shared_ptr<TweenManager> tweens;
    std::shared_ptr<Input> input;
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<Audio> audio;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<AssetStore> assets;
    std::shared_ptr<Culture> culture;
    std::shared_ptr<Services> services;  // advertising, analytics, notifications, social login, cloud

    // The phases of a frame that belong to plugged-in subsystems, set by whoever plugs them in.
    std::function<void()> inputPhase, tweenPhase, drawPhase;

    // Seeds `random` with s and the dealing stream with s ^ 0x9E3779B9.
    void seed(std::uint32_t s);

    // One frame, in a fixed order: clock, events and input, answers of outside work, due deferred calls,
    // behaviour updates (tree order), tweens, due routine steps, drawing. Destroyed nodes are released at its
    // end.
    void step(double frameSeconds);

    // Real seconds from now until the next deferred call or routine step is due (0 when one is due at the
    // next frame, infinity when none waits); game time runs at the time scale.
    double secondsUntilDue() const;

    // Seconds until the given predicate holds or the limit is reached, frame by frame (headless helpers).
    void advance(double seconds, double frameSeconds = 1.0 / 60.0);

private:
    Engine* previous_ = nullptr;
};

// Shorthands for the game code: the current engine's log, and a deferred call.
inline Log& log() {
    return Engine::current().log;
}

inline Scheduler::Id after(double seconds, std::function<void()> fn, std::vector<Watch> guards = {}) {
    return Engine::current().scheduler.after(seconds, std::move(fn), std::move(guards));
}

}  // namespace eng
