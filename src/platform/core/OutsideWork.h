#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// Work done off the main loop (a network request on its own thread) hands its answer here, and the engine
// runs the answer on the main loop at the start of the next frame, so game state is only ever touched there.
// A piece of work is counted from begin() until its answer is posted, so a headless run can wait for what
// is on its way before it steps a frame (answers then arrive in a fixed frame, whatever the network's pace).
class OutsideWork {
public:
    // One more piece of work on its way (main loop).
    void begin();
    // The answer of a piece of work that began; any thread. The answer runs on the main loop.
    void post(std::function<void()> answer);
    // Runs the answers posted so far, in the order posted (main loop; the engine's frame does it).
    void runPosted();
    // Pieces of work begun and not yet answered.
    std::size_t inFlight() const;
    // Blocks until nothing is in flight or `seconds` of real time have passed; true when nothing is.
    bool awaitQuiet(double seconds);

    // Runs `work` on the main loop at the start of the next frame, with the answers, counting nothing (the
    // browser's Worker runs its pieces so). Main loop.
    void later(std::function<void()> work);

    // Told, from the thread that posts, after each post: a window loop asleep on its events wakes up.
    std::function<void()> wake;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> posted_;
    std::size_t inFlight_ = 0;
};

// Work handed off the main loop, one piece after another in the order handed. On the desktop a thread of the
// worker's own runs the pieces (Worker.cpp); the browser's build starts no thread (std::thread needs pthreads
// there, and they need cross-origin isolation on every host), and there each piece runs on the main loop at
// the start of a later frame (src/platform/web/Worker.cpp), so a piece must not wait for the main loop. A
// piece answers the main loop through OutsideWork::post, as any outside work does. Destroying the worker
// drops the pieces not started and waits for the one running.
class Worker {
public:
    explicit Worker(OutsideWork& outside);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Main loop.
    void run(std::function<void()> piece);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace eng
