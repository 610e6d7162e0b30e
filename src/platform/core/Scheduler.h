#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Lifetime.h"

namespace eng {

// Deferred calls: run an action on the main loop after a delay. A call due at t runs in the first frame
// whose time reaches t; calls due in the same frame run in the order they were made. A call that names
// objects (watches) is dropped if any of them has been destroyed by then.
class Scheduler {
public:
    using Id = std::uint64_t;

    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    Id after(double seconds, std::function<void()> fn, std::vector<Watch> guards = {});
    Id afterUnscaled(double seconds, std::function<void()> fn, std::vector<Watch> guards = {});
    bool cancel(Id id);
    bool pending(Id id) const;
    std::size_t size() const { return calls_.size(); }
    // The earliest due time of the calls waiting on game time and on unscaled time (infinity when none).
    struct Due {
        double time, unscaledTime;
    };
    Due nextDue() const;

    // Runs every call due now that existed before this run started.
    void runDue();

private:
    struct Call {
        Id id;
        double due;
        bool unscaled;
        std::function<void()> fn;
        std::vector<Watch> guards;
    };
    Id add(double seconds, bool unscaled, std::function<void()> fn, std::vector<Watch> guards);

    const Clock& clock_;
    std::vector<Call> calls_;    // kept in creation order
    std::vector<Call> running_;  // the calls of the run in progress
    Id nextId_ = 1;
};

}  // namespace eng
