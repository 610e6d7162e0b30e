/*
 * Each delayed call is stored with an absolute due time on its own clock, game or unscaled.
 * runDue() moves the due ones into running_ and invokes them there, while calls_ takes whatever is
 * added meanwhile. That is why cancel() looks in both lists.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace eng {

Scheduler::Id Scheduler::add(double seconds, bool unscaled, std::function<void()> fn,
                             std::vector<Watch> guards) {
    const double now = unscaled ? clock_.unscaledTime() : clock_.time();
    const Id id = nextId_++;
    // A negative delay counts as zero; a delay of 0.5 made at time 2 is due at 2.5.
    calls_.push_back(Call{id, now + std::max(0.0, seconds), unscaled, std::move(fn), std::move(guards)});
    return id;
}

Scheduler::Id Scheduler::after(double seconds, std::function<void()> fn, std::vector<Watch> guards) {
    return add(seconds, false, std::move(fn), std::move(guards));
}

Scheduler::Id Scheduler::afterUnscaled(double seconds, std::function<void()> fn, std::vector<Watch> guards) {
    return add(seconds, true, std::move(fn), std::move(guards));
}

bool Scheduler::cancel(Id id) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
    if (it != calls_.end()) {
        calls_.erase(it);
        return true;
    }
    // A call already taken out for this frame's run can still be cancelled by an earlier one.
    for (auto& c : running_)
        if (c.id == id && c.fn) {
            // Emptied, not erased, because runDue() is walking running_ by index.
            c.fn = nullptr;
            return true;
        }
    return false;
}

bool Scheduler::pending(Id id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
}

Scheduler::Due Scheduler::nextDue() const {
    Due due{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const Call& c : calls_) {
        double& earliest = c.unscaled ? due.unscaledTime : due.time;
        earliest = std::min(earliest, c.due);
    }
    return due;
}

void Scheduler::runDue() {
    // Take the due calls out first: a call may schedule or cancel others while it runs.
    std::vector<Call> keep;
    for (auto& c : calls_) {
        const double now = c.unscaled ? clock_.unscaledTime() : clock_.time();
        (now + Clock::kEpsilon >= c.due ? running_ : keep).push_back(std::move(c));
    }
    // Put back before any call runs, so a call added during the run, even with no delay, waits for
    // the next runDue().
    calls_ = std::move(keep);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        auto& c = running_[i];
        // Guards are tested just before each call, so a call that destroys a watched object also
        // drops later ones of the same run.
        const bool alive =
            std::none_of(c.guards.begin(), c.guards.end(), [](const Watch& w) { return w.expired(); });
        if (alive && c.fn) {
            auto fn = std::move(c.fn);
            // A moved-from std::function may still hold something; clearing it makes cancel()
            // answer false for a call that has already started.
            c.fn = nullptr;
            fn();
        }
    }
    running_.clear();
}

}  // namespace eng
