/*
 * Callables are queued under one mutex and drained by runPosted() on the thread that calls it,
 * while a counter tracks the work still unanswered.
 */
#include "platform/core/OutsideWork.h"

#include <chrono>

namespace eng {

void OutsideWork::begin() {
    std::lock_guard lock(mutex_);
    ++inFlight_;
}

void OutsideWork::post(std::function<void()> answer) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(answer));
        // The check keeps a post without a begin() from wrapping the unsigned count below zero.
        if (inFlight_ > 0) --inFlight_;
    }
    changed_.notify_all();
    if (wake) wake();
}

void OutsideWork::later(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

void OutsideWork::runPosted() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets the answers run unlocked, so they may post or begin work
        // themselves; what they add waits for the next runPosted().
        due.swap(posted_);
    }
    for (auto& answer : due)
        if (answer) answer();
}

std::size_t OutsideWork::inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

bool OutsideWork::awaitQuiet(double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return inFlight_ == 0; });
}

}  // namespace eng
