/*
 * Keeps started coroutines in a list and resumes each one when the wait it last yielded has run
 * out. Both start() and runDue() go through resume(), which runs one step and then either re-arms
 * the entry from its promise or marks it stopped. Stopping only flags an entry and lowers its
 * owner's count; sweep() destroys it once no step is running, which depth_ tells.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <limits>

namespace eng {

void RoutineRunner::arm(Entry& e) {
    const Wait w = e.routine.handle().promise().wait;
    e.kind = w.kind;
    switch (w.kind) {
        case Wait::Kind::Frames:
            // At least one frame has to pass: at frame 10, frames(3) wakes at frame 13 and
            // frames(0) at 11.
            e.wakeFrame = clock_.frame() + std::max<std::int64_t>(1, static_cast<std::int64_t>(w.amount));
            break;
        case Wait::Kind::Seconds:
            // Counted from the clock's present time, not from the previous wake time, so a step
            // that ran late delays the ones after it too.
            e.wakeTime = clock_.time() + w.amount;
            break;
        case Wait::Kind::UnscaledSeconds:
            e.wakeTime = clock_.unscaledTime() + w.amount;
            break;
    }
}

bool RoutineRunner::resume(Entry& e) {
    ++depth_;
    e.routine.handle().resume();
    --depth_;
    // A step may have stopped its own routine, which then must not be armed again; markStopped()
    // ignores the repeat, so the owner is counted down once.
    if (e.stopped || e.routine.done()) {
        markStopped(e);
        return false;
    }
    arm(e);
    return true;
}

RoutineRunner::Id RoutineRunner::start(const void* owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->routine = std::move(routine);
    // Counted before the first step, so that step can already stop its owner's routines, itself
    // included: stopOwner() gives up early on an owner missing here.
    ++live_[owner];
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const Id id = e.id;
    // entries_ may grow while the first step runs; e stays put because entries are heap-allocated.
    const bool alive = resume(e);
    // When called from inside another routine's step, the sweep is left to the outer call, which
    // is still using the list.
    if (depth_ == 0) sweep();
    return alive ? id : 0;
}

bool RoutineRunner::stop(Id id) {
    for (auto& e : entries_)
        if (e->id == id && !e->stopped) {
            markStopped(*e);
            if (depth_ == 0) sweep();
            return true;
        }
    return false;
}

void RoutineRunner::markStopped(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    if (auto it = live_.find(e.owner); it != live_.end() && --it->second == 0) live_.erase(it);
}

void RoutineRunner::stopOwner(const void* owner) {
    // Most owners (every behaviour that is disabled or destroyed) have no routine at all.
    if (!live_.contains(owner)) return;
    for (auto& e : entries_)
        if (e->owner == owner) markStopped(*e);
    if (depth_ == 0) sweep();
}

bool RoutineRunner::running(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineRunner::count(const void* owner) const {
    const auto it = live_.find(owner);
    return it == live_.end() ? 0 : it->second;
}

void RoutineRunner::sweep() {
    // A stopped routine's frame is destroyed here, never while it is executing.
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

Scheduler::Due RoutineRunner::nextDue() const {
    Scheduler::Due due{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (const auto& e : entries_) {
        if (e->stopped) continue;
        switch (e->kind) {
            case Wait::Kind::Frames:
                // Even frames(5) is reported as due now, because frames must keep passing for the
                // wait to end.
                due.time = std::min(due.time, clock_.time());
                break;
            case Wait::Kind::Seconds:
                due.time = std::min(due.time, e->wakeTime);
                break;
            case Wait::Kind::UnscaledSeconds:
                due.unscaledTime = std::min(due.unscaledTime, e->wakeTime);
                break;
        }
    }
    return due;
}

void RoutineRunner::runDue() {
    const std::size_t n = entries_.size();  // routines started during this phase wait for the next frame
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        const bool due = e.kind == Wait::Kind::Frames ? clock_.frame() >= e.wakeFrame
                         : e.kind == Wait::Kind::Seconds
                             ? clock_.time() + Clock::kEpsilon >= e.wakeTime
                             : clock_.unscaledTime() + Clock::kEpsilon >= e.wakeTime;
        if (due) resume(e);
    }
    sweep();
}

}  // namespace eng
