#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Math.h"

namespace eng {

class Engine;
class Node;

// The usual easing curves (Penner's formulas); back curves overshoot by 1.70158.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve's value at t in [0, 1] (0 at 0, 1 at 1; back and elastic curves leave [0, 1] in between).
double easeAt(Ease ease, double t);

// How a looping tween starts its next loop: from its start again, backwards, or from where the last loop
// ended (a spin of 360 degrees keeps turning).
enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
struct TweenCore;
struct SequenceCore;
}  // namespace detail

// A handle to a running tween or sequence. It never keeps the tween alive: once the tween has completed or
// been killed (or its target destroyed), every call on the handle does nothing. Settings take effect when
// made before the tween's first update (the frame it was made in).
class Tween {
public:
    Tween() = default;

    Tween& ease(Ease ease);        // default Ease::OutQuad (sequences: Linear, over the whole)
    Tween& delay(double seconds);  // before the start value is taken
    Tween& loops(int count, LoopType type = LoopType::Restart);  // -1: forever
    Tween& unscaled(bool on = true);  // runs on unscaled time (ignores the time scale)
    Tween& relative(bool on = true);  // the end value is an offset from the start value
    Tween& from(float start);         // an explicit start value instead of where the target stands
    Tween& from(Vec3 start);          //   (a float on a Vec3 tween sets every axis)
    // Kill key and life of the tween: kill(key) stops it, and it dies silently when `life` expires.
    // Value tweens use it to die with the object their setter writes to.
    Tween& target(const void* key, Watch life);
    Tween& onStart(std::function<void()> fn);     // when the start value is taken, after the delay
    Tween& onUpdate(std::function<void()> fn);    // after every applied value
    Tween& onComplete(std::function<void()> fn);  // after the final value is applied

    // Stops the tween. With complete, it first jumps to its end and runs its completion callback
    // (a tween with infinite loops is only stopped). Does nothing for a tween inside a sequence.
    void kill(bool complete = false);
    void pause();
    void play();
    bool isActive() const;   // neither completed nor killed
    bool isPlaying() const;  // active and not paused

protected:
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> lock() const { return core_.lock(); }
    friend class TweenManager;
    friend class Sequence;

private:
    std::weak_ptr<detail::TweenCore> core_;
};

// Tweens placed on one timeline. A tween given to a sequence is played by it (and no longer by itself); a
// tween's delay counts as part of its place. The start value of each tween is taken when the sequence
// first reaches it. A sequence dies silently when the target of any of its tweens is destroyed. Its loops
// restart or go back and forth (Incremental plays as Restart); a tween inside it cannot loop forever.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& append(Tween tween);  // after everything placed so far
    Sequence& join(Tween tween);    // at the start of the last tween appended or inserted
    Sequence& insert(double atSeconds, Tween tween);
    Sequence& appendInterval(double seconds);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(double atSeconds, std::function<void()> fn);
    double duration() const;  // one loop, without the sequence's own delay

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    std::shared_ptr<detail::SequenceCore> sequence() const;
};

// Every running tween of the engine, updated once a frame in the tween phase on the engine's clock (game
// time, or unscaled time for tweens that ask for it; a time scale of 0 freezes game-time tweens). Tweens
// run in the order they were made; one made while the tweens update starts in the next frame.
//
// A tween of a node holds a watch on it, never a bare pointer: when the node is destroyed its tweens are
// dropped without a callback. A new tween of a node takes its start value from where the node stands when
// the tween starts (after its delay) and leaves the node's other tweens running.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Node tweens; their kill key is the node.
    Tween move(Node& node, Vec3 to, double seconds);          // world position
    Tween moveLocal(Node& node, Vec3 to, double seconds);     // local position
    Tween moveLocalX(Node& node, float to, double seconds);   // local x only
    Tween moveLocalY(Node& node, float to, double seconds);   // local y only
    Tween rotate(Node& node, float degrees, double seconds);  // local rotation, degrees as given (no wrap)
    Tween scale(Node& node, Vec3 to, double seconds);         // local scale
    Tween scale(Node& node, float to, double seconds);        // uniform local scale
    // An alpha read and written through the given functions, so that any colour can be faded. The key
    // stops it (kill(key)); it dies with `life`.
    Tween fade(const void* key, Watch life, std::function<float()> get, std::function<void(float)> set,
               float to, double seconds);
    // A plain number from `from` to `to`, handed to the setter at every update.
    Tween value(float from, float to, double seconds, std::function<void(float)> set);
    Sequence sequence();

    // Stops every tween of the target (and every sequence holding one). Without complete, their
    // completion callbacks never run; with complete, each jumps to its end and runs them. Returns how many
    // tweens or sequences were stopped.
    int kill(const void* key, bool complete = false);
    bool isTweening(const void* key) const;
    std::size_t count() const;  // tweens and sequences still running

    // The tween phase: advances every tween by the current frame of Engine::current().clock.
    void update();

private:
    template <class Core>
    std::shared_ptr<Core> adopt(std::shared_ptr<Core> core);
    Tween nodeTween(Node& node, std::shared_ptr<detail::TweenCore> core);
    Tween moveLocalAxis(Node& node, float Vec3::*axis, float to, double seconds);
    static void pass(detail::TweenCore& t, double scaled, double unscaled);

    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> made_;  // made while updating: start next frame
    bool updating_ = false;
    bool clockSeen_ = false;
    double lastTime_ = 0, lastUnscaled_ = 0;
};

// Plugs a tween manager into the engine and runs it in the frame's tween phase.
TweenManager& installTweens(Engine& engine);
// The running engine's tween manager (throws std::logic_error when none is installed).
TweenManager& tweens();

}  // namespace eng
