/*
 * One thread takes pieces from the front of a locked queue and runs them one at a time, sleeping
 * while the queue is empty and ending once the destructor sets stop.
 */
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/OutsideWork.h"

namespace eng {

struct Worker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> pieces;
    bool stop = false;
    std::thread thread;
};

Worker::Worker(OutsideWork&) : state_(std::make_shared<State>()) {
    // The thread borrows the state by raw pointer; the join in the destructor keeps the state
    // alive until the thread has ended.
    state_->thread = std::thread([state = state_.get()] {
        for (;;) {
            std::function<void()> piece;
            {
                std::unique_lock lock(state->mutex);
                state->wake.wait(lock, [state] { return state->stop || !state->pieces.empty(); });
                if (state->stop) return;
                piece = std::move(state->pieces.front());
                state->pieces.pop_front();
            }
            // Runs with the mutex released, so run() can queue more while a long piece is in
            // progress.
            piece();
        }
    });
}

Worker::~Worker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        state_->pieces.clear();
    }
    state_->wake.notify_all();
    state_->thread.join();
}

void Worker::run(std::function<void()> piece) {
    {
        std::lock_guard lock(state_->mutex);
        state_->pieces.push_back(std::move(piece));
    }
    state_->wake.notify_one();
}

}  // namespace eng
