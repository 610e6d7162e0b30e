#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Compat.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"

namespace eng {

// What a routine waits for between two steps.
struct Wait {
    enum class Kind { Frames, Seconds, UnscaledSeconds } kind = Kind::Frames;
    double amount = 1;
};
inline Wait seconds(double s) {
    return {Wait::Kind::Seconds, s};
}
inline Wait unscaledSeconds(double s) {
    return {Wait::Kind::UnscaledSeconds, s};
}
inline Wait frames(int n) {
    return {Wait::Kind::Frames, static_cast<double>(n)};
}
inline Wait nextFrame() {
    return frames(1);
}

// A timed routine: a coroutine that `co_await`s waits between its steps, e.g.
//     eng::Routine Fly() { co_await eng::seconds(0.3); land(); }
// It belongs to a behaviour (Behaviour::startRoutine) and stops when that behaviour is disabled, its node is
// hidden, or it is destroyed.
class Routine {
public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() {
            return Routine(base::co::coroutine_handle<promise_type>::from_promise(*this));
        }
        base::co::suspend_always initial_suspend() noexcept { return {}; }
        base::co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        auto await_transform(Wait w) {
            wait = w;
            return base::co::suspend_always{};
        }
    };
    using Handle = base::co::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Runs the routines: each step after its wait, in the frame's routine phase, in the order started.
class RoutineRunner {
public:
    using Id = std::uint64_t;

    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}

    // Runs the routine to its first wait at once; returns 0 when it finished without waiting.
    Id start(const void* owner, Routine routine);
    bool stop(Id id);
    void stopOwner(const void* owner);
    bool running(Id id) const;
    std::size_t count(const void* owner) const;

    void runDue();
    // When the next routine step is due: a routine waiting frames is due at the next frame (game time now).
    Scheduler::Due nextDue() const;

private:
    struct Entry {
        Id id;
        const void* owner;
        Routine routine;
        double wakeTime = 0;
        std::int64_t wakeFrame = 0;
        Wait::Kind kind = Wait::Kind::Frames;
        bool stopped = false;
    };
    void arm(Entry& e);
    void markStopped(Entry& e);
    bool resume(Entry& e);  // false when the routine has finished or was stopped meanwhile
    void sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const void*, std::size_t> live_;  // routines not stopped, by owner
    Id nextId_ = 1;
    int depth_ = 0;  // > 0 while a routine step runs: stopped entries are then swept afterwards
};

}  // namespace eng
