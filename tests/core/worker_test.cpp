#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/OutsideWork.h"

namespace {

// The desktop's worker: its pieces run off the main loop, one after another in the order handed, and their
// answers run on the main loop when the frame runs what was posted.
TEST(Worker, PiecesRunInOrderOffTheMainLoopAndAnswerOnIt) {
    eng::OutsideWork outside;
    std::vector<int> answered;
    std::vector<std::thread::id> ranOn;
    const std::thread::id main = std::this_thread::get_id();
    {
        eng::Worker worker(outside);
        for (int i = 0; i < 5; ++i) {
            outside.begin();
            worker.run([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                outside.post([&answered, i] { answered.push_back(i); });
            });
        }
        ASSERT_TRUE(outside.awaitQuiet(60));
        EXPECT_TRUE(answered.empty());  // nothing of the main loop's is touched off it
        outside.runPosted();
    }
    EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(ranOn.size(), 5u);
    for (const std::thread::id id : ranOn) EXPECT_NE(id, main);
}

// Going, the worker waits for the piece that is running: what that piece reads may not go before it ends.
TEST(Worker, GoingWaitsForThePieceRunning) {
    eng::OutsideWork outside;
    std::promise<void> started, release;
    std::atomic<bool> done = false;
    auto worker = std::make_unique<eng::Worker>(outside);
    worker->run([&] {
        started.set_value();
        release.get_future().wait();
        done = true;
    });
    started.get_future().wait();
    std::thread releaser([&] { release.set_value(); });
    worker.reset();
    EXPECT_TRUE(done);
    releaser.join();
}

}  // namespace
