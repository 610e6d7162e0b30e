/*
 * Changes values over time, frame by frame. The manager's factories make a core, which holds all
 * the state, and hand out a handle that configures it. On each update the manager adds the clock's
 * advance to every running top-level core and calls gotoTime, which captures the start value once
 * the delay is over and then applies the eased value. A sequence is itself a core whose value is a
 * position on a timeline; it drives the tweens placed in it, and the manager leaves those alone.
 * Settings read at the start or on placing, such as from, relative and delay, must be made before
 * then.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace eng {

namespace detail {

namespace {
// An end reached this much early counts as reached: absorbs the rounding of frame times (and the float
// frame length the manager's first update reads).
constexpr double kEps = 1e-6;
}  // namespace

// One tween or sequence. `elapsed` counts from its making, its delay included.
struct TweenCore {
    virtual ~TweenCore() = default;

    double duration = 0, delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false, paused = false, relative = false;
    std::function<void()> onStart, onUpdate, onComplete;
    // Only compared, to find tweens by target.
    const void* key = nullptr;
    Watch life, link;
    // Tell a watch that was never given from one that has expired; without them a tween with no
    // target, such as one from value(), could pass for dead.
    bool hasLife = false, hasLink = false;

    double elapsed = 0;
    bool started = false;
    bool over = false;    // completed or killed
    // Set by SequenceCore::place. From then on the manager skips this tween and drops it from its
    // lists, and the sequence's pointer keeps it.
    bool nested = false;  // played by a sequence

    bool infinite() const { return loops < 0; }
    // Time from the making to the end (infinite loops: never).
    double end() const {
        // The delay is waited once, not per loop: delay 0.5, duration 2 and 3 loops end at 6.5.
        return infinite() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
    }
    virtual bool alive() const { return !(hasLife && life.expired()) && !(hasLink && link.expired()); }
    virtual bool involves(const void* k) const { return k && k == key; }
    virtual void finish() { over = true; }
    // Called once, at the first gotoTime that gets past the delay, so a tween starts from what its
    // target holds then, not from what it held when the tween was made.
    virtual void capture() = 0;
    // Applies the value at `eased` (the curve's value) of loop `loop`.
    virtual void apply(long long loop, double eased) = 0;
    // ValueTween overrides these; a sequence does not, so calling from() on one throws.
    virtual void setFrom(float) { throw std::logic_error("this tween has no number to start from"); }
    virtual void setFrom(Vec3) { throw std::logic_error("this tween has no vector to start from"); }

    // Brings the tween to time t since its making. Before its delay ends nothing happens, unless it has
    // already started (a sequence going backwards), which puts it at its start.
    void gotoTime(double t) {
        if (t < delay - kEps) {
            if (!started) return;
            t = delay;
        }
        if (!started) {
            // Set before onStart runs: a callback that kills the tween with complete enters
            // gotoTime again and must not capture or start a second time.
            started = true;
            capture();
            if (onStart) onStart();
            if (over || !alive()) return;
        }
        const double p = std::max(0.0, t - delay);
        long long loop = 0;
        // Stays 1 for a zero duration, so such a tween goes straight to its end value.
        double frac = 1;
        if (duration > 0) {
            // The end belongs to the last loop. With duration 2 and 3 loops, p = 6 gives loop 2 at
            // frac 1; the division below would give loop 3 at frac 0, which is the start value
            // again.
            if (!infinite() && p >= duration * loops - kEps) {
                loop = loops - 1;
            } else {
                loop = static_cast<long long>(std::floor(p / duration));
                frac = std::clamp(p / duration - static_cast<double>(loop), 0.0, 1.0);
            }
        } else if (!infinite()) {
            loop = loops - 1;
        }
        // Odd Yoyo loops mirror the time before easing, so the way back retraces the same curve:
        // frac 0.25 is eased as 0.75. With an even number of loops the tween therefore ends at its
        // start value.
        const double f = loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - frac : frac;
        apply(loop, easeAt(ease, f));
        // The setter called by apply may itself have stopped the tween or destroyed its target.
        if (onUpdate && !over && alive()) onUpdate();
    }

    bool finishedAt(double t) const { return !infinite() && t >= end() - kEps; }

    // Stops the tween; with complete, jumps to its end first and runs its completion callback.
    void stop(bool complete) {
        if (over) return;
        // An endless tween has no end to jump to, so it just stops, without onComplete.
        if (!complete || infinite()) {
            finish();
            return;
        }
        gotoTime(end());
        // A callback run by the jump may have stopped the tween already; going on would complete
        // it twice.
        if (over) return;
        finish();
        if (alive() && onComplete) onComplete();
    }
};

template <class T>
struct ValueTween final : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    // The value is always computed as start + change * k, not added up frame by frame, so rounding
    // does not build up and any time can be visited directly.
    T to{}, start{}, change{}, fromValue{};
    bool hasFrom = false;

    void capture() override {
        // Tweens made by value() have an empty getter and rely on hasFrom being set, as calling it
        // would throw.
        start = hasFrom ? fromValue : get();
        // From a start of 10 with to = 5, a relative tween ends at 15 and a plain one at 5.
        change = relative ? to : to - start;
    }
    void apply(long long loop, double eased) override {
        // Incremental loops each begin where the last one ended: with a change of 10, loop 2 at
        // eased 0.5 gives start + 25. The other loop types repeat the same range.
        const double k = loopType == LoopType::Incremental ? static_cast<double>(loop) + eased : eased;
        set(start + change * static_cast<float>(k));
    }
    void setFrom(float v) override {
        if constexpr (std::is_same_v<T, float>) {
            fromValue = v;
        } else {
            fromValue = Vec3{v, v, v};
        }
        hasFrom = true;
    }
    void setFrom(Vec3 v) override {
        if constexpr (std::is_same_v<T, Vec3>) {
            fromValue = v;
            hasFrom = true;
        } else {
            TweenCore::setFrom(v);
        }
    }
};

// A timeline of tweens and callbacks. It reuses the base class for delay, loops and easing: apply
// turns the eased fraction into a position in seconds, and moveTo plays everything between the old
// position and the new one.
struct SequenceCore final : TweenCore {
    // A tween or a callback at a time of the sequence, in the order placed.
    struct Step {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> call;
        // Includes the tween's own delay and loops; a callback takes no time.
        double span() const { return tween ? tween->end() : 0; }
    };
    std::vector<Step> steps;
    double lastAt = 0;  // where join places
    // Starting below 0 lets a callback placed at 0 count as passed by the first move.
    double pos = -1;    // position on the timeline; -1 before it starts
    long long lastLoop = 0;

    // The default OutQuad would bend the timeline, so its seconds would no longer match real ones.
    SequenceCore() { ease = Ease::Linear; }

    // One lost target ends the whole sequence, not just the step that used it.
    bool alive() const override {
        if (!TweenCore::alive()) return false;
        for (auto& s : steps)
            if (s.tween && !s.tween->alive()) return false;
        return true;
    }
    // Killing by a key that only one step uses therefore stops the whole sequence.
    bool involves(const void* k) const override {
        if (TweenCore::involves(k)) return true;
        for (auto& s : steps)
            if (s.tween && s.tween->involves(k)) return true;
        return false;
    }
    void finish() override {
        over = true;
        for (auto& s : steps)
            if (s.tween) s.tween->finish();
    }

    void place(double at, std::shared_ptr<TweenCore> tween, std::function<void()> call) {
        if (tween) {
            // A core has a single source of time, so one that already runs, has ended or sits in a
            // sequence is refused.
            if (tween->nested || tween->started || tween->over)
                throw std::logic_error("only a new tween can be placed in a sequence");
            tween->nested = true;
            if (tween->infinite()) tween->loops = 1;  // a sequence cannot hold an endless tween
        }
        Step s{std::max(0.0, at), std::move(tween), std::move(call)};
        // Callbacks leave lastAt alone: after appending a tween and then a callback, join still
        // starts with that tween.
        if (s.tween) lastAt = s.at;
        // Placing a step never shortens the timeline. Appending a 1 second tween with a delay of
        // 0.5 to a 2 second sequence puts it at 2 and makes the duration 3.5.
        duration = std::max(duration, s.at + s.span());
        steps.push_back(std::move(s));
    }

    // Nothing to read here: each step captures its own start value when the timeline reaches it.
    void capture() override {}

    void apply(long long loop, double eased) override {
        if (loop != lastLoop) {
            const bool wasBackwards = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
            // Plays out the rest of the loop being left, so steps near its end still run when a
            // frame jumps past it. A backward loop ends at 0.
            if (!moveTo(wasBackwards ? 0 : duration)) return;
            // Restart and Incremental begin again from the front. Without the rewind, the move
            // below would play backwards from the end; Yoyo wants just that and keeps its
            // position.
            if (loopType != LoopType::Yoyo) rewind();
            lastLoop = loop;
        }
        moveTo(eased * duration);
    }

    // Every tween that has started goes back to its start, the last placed first.
    void rewind() {
        // Undoes in reverse order, so when several tweens changed the same value, the earliest
        // one's start value is what remains.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->tween && it->tween->started) it->tween->gotoTime(0);
        pos = -1;
    }

    // Plays the timeline from pos to p: the tweens whose span meets the way, the callbacks passed. False
    // when the sequence was stopped or lost a target on the way.
    bool moveTo(double p) {
        const double from = pos;
        if (p == from) return true;
        // Stored before the steps run: a callback that completes the sequence then goes on from
        // here instead of playing this stretch again.
        pos = p;
        const bool forward = p > from;
        const double lo = std::min(from, p), hi = std::max(from, p);
        const auto visit = [&](Step& s) {
            if (s.call) {
                // The position already reached is left out and the new one is included, so a
                // callback at 1.0 runs in the move from 0.5 to 1.0 and not again in the move from
                // 1.0 to 1.5.
                const bool passed = forward ? (from + kEps < s.at && s.at <= p + kEps)
                                            : (p - kEps <= s.at && s.at < from - kEps);
                if (passed) s.call();
            } else {
                const double e = s.at + s.span();
                if (s.at > hi || e < lo) return;
                // The local time may lie before the tween's start or past its end; gotoTime holds
                // a started tween within both.
                s.tween->gotoTime(p - s.at);
                // The manager never completes nested tweens, so their onComplete runs here, when
                // the move passes their end going forward. Playing backwards does not call it.
                if (forward && from + kEps < e && e <= p + kEps && s.tween->onComplete) s.tween->onComplete();
            }
        };
        // Indexes, not iterators: a callback may place more steps.
        if (forward) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                visit(steps[i]);
                if (over || !alive()) return false;
            }
        } else {
            for (std::size_t i = steps.size(); i-- > 0;) {
                visit(steps[i]);
                if (over || !alive()) return false;
            }
        }
        return true;
    }
};

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;
using detail::ValueTween;

// ---- handles ----

Tween& Tween::ease(Ease e) {
    if (auto c = lock()) c->ease = e;
    return *this;
}
Tween& Tween::delay(double seconds) {
    // A sequence adds up its duration when a tween is placed, so set delay and loops before
    // placing it.
    if (auto c = lock()) c->delay = std::max(0.0, seconds);
    return *this;
}
Tween& Tween::loops(int count, LoopType type) {
    if (auto c = lock()) {
        // A count of 0 plays once, and any negative count means forever.
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::unscaled(bool on) {
    if (auto c = lock()) c->unscaled = on;
    return *this;
}
Tween& Tween::relative(bool on) {
    if (auto c = lock()) c->relative = on;
    return *this;
}
Tween& Tween::from(float start) {
    if (auto c = lock()) c->setFrom(start);
    return *this;
}
Tween& Tween::from(Vec3 start) {
    if (auto c = lock()) c->setFrom(start);
    return *this;
}
Tween& Tween::target(const void* key, Watch life) {
    if (auto c = lock()) {
        // Replaces the key, so a node tween is no longer found by its node. The new watch is added
        // to the one it already has, and the expiry of either ends the tween.
        c->key = key;
        c->link = std::move(life);
        c->hasLink = true;
    }
    return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
    if (auto c = lock()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    if (auto c = lock()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto c = lock()) c->onComplete = std::move(fn);
    return *this;
}

void Tween::kill(bool complete) {
    // A tween in a sequence follows the sequence's time, so killing, pausing or playing it by its
    // own handle does nothing.
    if (auto c = lock(); c && !c->nested) c->stop(complete);
}
void Tween::pause() {
    if (auto c = lock(); c && !c->nested) c->paused = true;
}
void Tween::play() {
    if (auto c = lock(); c && !c->nested) c->paused = false;
}
bool Tween::isActive() const {
    auto c = lock();
    // A nested tween counts as active until its whole sequence finishes, even after its own span
    // has passed.
    return c && !c->over;
}
bool Tween::isPlaying() const {
    auto c = lock();
    return c && !c->over && !c->paused;
}

std::shared_ptr<SequenceCore> Sequence::sequence() const {
    return std::static_pointer_cast<SequenceCore>(lock());
}

Sequence& Sequence::append(Tween tween) {
    if (auto s = sequence())
        if (auto t = tween.lock()) s->place(s->duration, std::move(t), {});
    return *this;
}
Sequence& Sequence::join(Tween tween) {
    if (auto s = sequence())
        if (auto t = tween.lock()) s->place(s->lastAt, std::move(t), {});
    return *this;
}
Sequence& Sequence::insert(double atSeconds, Tween tween) {
    if (auto s = sequence())
        if (auto t = tween.lock()) s->place(atSeconds, std::move(t), {});
    return *this;
}
Sequence& Sequence::appendInterval(double seconds) {
    // Adds no step, only length: the next append starts after the gap, while join still uses the
    // last tween's start.
    if (auto s = sequence()) s->duration += std::max(0.0, seconds);
    return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (auto s = sequence()) s->place(s->duration, nullptr, std::move(fn));
    return *this;
}
Sequence& Sequence::insertCallback(double atSeconds, std::function<void()> fn) {
    if (auto s = sequence()) s->place(atSeconds, nullptr, std::move(fn));
    return *this;
}
double Sequence::duration() const {
    auto s = sequence();
    return s ? s->duration : 0;
}

// ---- manager ----

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Cores made while update() walks active_ wait in made_, so that list does not change under the
// loop and a new tween gets its first step in the next update.
template <class Core>
std::shared_ptr<Core> TweenManager::adopt(std::shared_ptr<Core> core) {
    (updating_ ? made_ : active_).push_back(core);
    return core;
}

namespace {

template <class T>
std::shared_ptr<ValueTween<T>> makeValue(std::function<T()> get, std::function<void(T)> set, T to,
                                         double seconds) {
    auto t = std::make_shared<ValueTween<T>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->to = to;
    // A negative time counts as 0, which jumps to the end value at the first step after the delay.
    t->duration = std::max(0.0, seconds);
    return t;
}

}  // namespace

Tween TweenManager::nodeTween(Node& node, std::shared_ptr<TweenCore> core) {
    core->key = &node;
    core->life = node.watch();
    core->hasLife = true;
    return Tween(adopt(std::move(core)));
}

// The node tweens' functions hold the node's address, but run only while the tween's watch on the node
// is alive (TweenCore::alive is checked before every update).
Tween TweenManager::move(Node& node, Vec3 to, double seconds) {
    Node* n = &node;
    return nodeTween(node, makeValue<Vec3>([n] { return n->worldPosition(); },
                                           [n](Vec3 v) { n->setWorldPosition(v); }, to, seconds));
}

Tween TweenManager::moveLocal(Node& node, Vec3 to, double seconds) {
    Node* n = &node;
    return nodeTween(node, makeValue<Vec3>([n] { return n->localPosition(); },
                                           [n](Vec3 v) { n->setLocalPosition(v); }, to, seconds));
}

Tween TweenManager::moveLocalAxis(Node& node, float Vec3::*axis, float to, double seconds) {
    Node* n = &node;
    return nodeTween(node, makeValue<float>([n, axis] { return n->localPosition().*axis; },
                                            [n, axis](float v) {
                                                // Reads the position afresh and changes one
                                                // component, so tweens on different axes of one node
                                                // can run together.
                                                Vec3 p = n->localPosition();
                                                p.*axis = v;
                                                n->setLocalPosition(p);
                                            },
                                            to, seconds));
}

Tween TweenManager::moveLocalX(Node& node, float to, double seconds) {
    return moveLocalAxis(node, &Vec3::x, to, seconds);
}

Tween TweenManager::moveLocalY(Node& node, float to, double seconds) {
    return moveLocalAxis(node, &Vec3::y, to, seconds);
}

// Interpolates plain numbers with no wrapping at 360: from 350 to 10 it turns back through 180.
Tween TweenManager::rotate(Node& node, float degrees, double seconds) {
    Node* n = &node;
    return nodeTween(node, makeValue<float>([n] { return n->localRotation(); },
                                            [n](float r) { n->setLocalRotation(r); }, degrees, seconds));
}

Tween TweenManager::scale(Node& node, Vec3 to, double seconds) {
    Node* n = &node;
    return nodeTween(node, makeValue<Vec3>([n] { return n->localScale(); },
                                           [n](Vec3 s) { n->setLocalScale(s); }, to, seconds));
}

Tween TweenManager::scale(Node& node, float to, double seconds) {
    return scale(node, Vec3{to, to, to}, seconds);
}

Tween TweenManager::fade(const void* key, Watch life, std::function<float()> get,
                         std::function<void(float)> set, float to, double seconds) {
    auto t = makeValue<float>(std::move(get), std::move(set), to, seconds);
    t->key = key;
    t->life = std::move(life);
    t->hasLife = true;
    return Tween(adopt(std::move(t)));
}

// Has neither key nor watch: unless target() gives it some, it can be stopped only through its
// handle, or by the sequence it is placed in.
Tween TweenManager::value(float from, float to, double seconds, std::function<void(float)> set) {
    auto t = makeValue<float>({}, std::move(set), to, seconds);
    t->setFrom(from);
    return Tween(adopt(std::move(t)));
}

Sequence TweenManager::sequence() {
    return Sequence(adopt(std::make_shared<SequenceCore>()));
}

// Answers how many top-level tweens were stopped; a sequence counts as one however many of its
// steps match. A null key matches nothing.
int TweenManager::kill(const void* key, bool complete) {
    int n = 0;
    // Over a count taken first: a completion callback may make new tweens, which live on.
    for (auto* list : {&active_, &made_}) {
        const std::size_t size = list->size();
        for (std::size_t i = 0; i < size && i < list->size(); ++i) {
            // A copy of the pointer, since a callback run by stop may add to the list and move its
            // elements.
            const auto t = (*list)[i];
            if (t->over || t->nested || !t->involves(key)) continue;
            ++n;
            t->stop(complete);
        }
    }
    return n;
}

// Looks in made_ as well, so a tween made by a callback during an update is seen at once.
bool TweenManager::isTweening(const void* key) const {
    for (auto* list : {&active_, &made_})
        for (const auto& t : *list)
            if (!t->over && !t->nested && t->alive() && t->involves(key)) return true;
    return false;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (auto* list : {&active_, &made_})
        for (const auto& t : *list)
            if (!t->over && !t->nested && t->alive()) ++n;
    return n;
}

void TweenManager::pass(TweenCore& t, double scaled, double unscaled) {
    if (t.over || t.nested) return;
    // Checked before the pause, so a paused tween whose target is gone is dropped too.
    if (!t.alive()) {
        t.finish();  // its target is gone: dropped without a word
        return;
    }
    if (t.paused) return;
    t.elapsed += t.unscaled ? unscaled : scaled;
    t.gotoTime(t.elapsed);
    if (t.over) return;
    if (!t.alive()) {
        t.finish();
        return;
    }
    if (t.finishedAt(t.elapsed)) {
        // Marked over before the callback, which then no longer finds this tween by key and cannot
        // complete it again.
        t.finish();
        if (t.onComplete) t.onComplete();
    }
}

void TweenManager::update() {
    const Clock& clock = Engine::current().clock;
    // Differences of the clock's double-precision times, so that a tween ends in the first frame whose
    // time reaches its end, exactly like a deferred call.
    double scaled = clock.deltaTime(), unscaled = clock.unscaledDeltaTime();
    // The first update has no earlier reading to subtract, so it takes the clock's own frame
    // lengths.
    if (clockSeen_) {
        scaled = std::max(0.0, clock.time() - lastTime_);
        unscaled = std::max(0.0, clock.unscaledTime() - lastUnscaled_);
    }
    clockSeen_ = true;
    lastTime_ = clock.time();
    lastUnscaled_ = clock.unscaledTime();

    updating_ = true;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const auto keep = active_[i];  // a callback may kill it
        pass(*keep, scaled, unscaled);
    }
    updating_ = false;
    // Dropping nested tweens here does not destroy them, as their sequence shares ownership.
    std::erase_if(active_, [](const auto& t) { return t->over || t->nested; });
    for (auto& t : made_)
        if (!t->over && !t->nested) active_.push_back(std::move(t));
    made_.clear();
}

// Must run before tweens() is used with this engine. The engine then updates the manager through
// tweenPhase, which does nothing while no manager is set.
TweenManager& installTweens(Engine& engine) {
    engine.tweens = std::make_shared<TweenManager>();
    engine.tweenPhase = [&engine] {
        if (engine.tweens) engine.tweens->update();
    };
    return *engine.tweens;
}

TweenManager& tweens() {
    auto& e = Engine::current();
    if (!e.tweens) throw std::logic_error("no tween manager is installed");
    return *e.tweens;
}

}  // namespace eng
