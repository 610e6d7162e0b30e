/*
 * Checks when timed work runs: the clock, deferred calls, routines and the order of phases within
 * a frame. Each test drives its own engine with steps of a sixtieth of a second, or with advance,
 * so that due times can be checked as frame numbers. Calls and routines wait on game time, which
 * the time scale slows or stops. A call is dropped with a destroyed node it names, while a routine
 * already ends when its node is hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Hidden : eng::Behaviour {};

struct Ticker : eng::Behaviour {
    std::vector<std::string>* log = nullptr;
    double started = -1;
    eng::Routine Steps() {
        log->push_back("step0");
        co_await eng::seconds(0.3);
        log->push_back("step1@" + std::to_string(eng::Engine::current().clock.frame()));
        co_await eng::frames(2);
        log->push_back("step2@" + std::to_string(eng::Engine::current().clock.frame()));
    }
};

TEST(Clock, TimeIsFramesTimesFrameLength) {
    eng::Engine e;
    for (int i = 0; i < 30; ++i) e.step(kFrame);
    EXPECT_EQ(e.clock.frame(), 30);
    EXPECT_DOUBLE_EQ(e.clock.time(), 30 * kFrame);
    for (int i = 0; i < 3570; ++i) e.step(kFrame);
    // Adding 1/60 up 3600 times can collect rounding errors, so the time has to agree with the
    // frame count multiplied once by the frame length.
    EXPECT_DOUBLE_EQ(e.clock.time(), 3600 * kFrame);  // no drift after a minute
}

TEST(Clock, TimeScaleScalesGameTimeOnly) {
    eng::Engine e;
    e.step(kFrame);
    e.clock.setTimeScale(0.5);
    for (int i = 0; i < 60; ++i) e.step(kFrame);
    // One frame at full scale, then 60 at half: 60 * 1/60 * 0.5 = 0.5.
    EXPECT_NEAR(e.clock.time(), kFrame + 0.5, 1e-12);
    EXPECT_NEAR(e.clock.unscaledTime(), 61 * kFrame, 1e-12);
}

TEST(Deferred, DueAtHalfSecondRunsInTheFrameThatReachesIt) {
    eng::Engine e;
    std::int64_t ranAt = -1;
    e.scheduler.after(0.5, [&] { ranAt = e.clock.frame(); });
    e.advance(1.0);
    // 0.5 s is 30 frames of 1/60 s; a rounding error must not push the call to frame 31.
    EXPECT_EQ(ranAt, 30);
}

TEST(Deferred, SameFrameCallsRunInTheOrderMade) {
    eng::Engine e;
    std::vector<int> order;
    // The second is due earlier but in the same frame: creation order decides.
    e.scheduler.after(0.101, [&] { order.push_back(1); });
    // 0.101 s is 6.06 frames and 0.1005 s is 6.03, so both come due in frame 7; 0.05 s is frame 3.
    e.scheduler.after(0.1005, [&] { order.push_back(2); });
    e.scheduler.after(0.05, [&] { order.push_back(0); });
    e.advance(0.2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(Deferred, TimeScaleZeroFreezesCallsAndRoutines) {
    eng::Engine e;
    auto scene = e.scenes.createScene("S");
    auto* t = scene->createChild("t")->add<Ticker>();
    std::vector<std::string> log;
    t->log = &log;
    bool called = false;
    e.scheduler.after(0.2, [&] { called = true; });
    t->startRoutine(t->Steps());
    e.clock.setTimeScale(0);
    e.advance(5.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
    e.clock.setTimeScale(1);
    // Half a second is 30 frames, enough for the 0.3 s wait (18) and the two frames after it;
    // nothing of the frozen five seconds counts.
    e.advance(0.5);
    EXPECT_TRUE(called);
    EXPECT_EQ(log.size(), 3u);
}

TEST(Deferred, CallNamingADestroyedNodeIsDropped) {
    eng::Engine e;
    auto* scene = e.scenes.createScene("S");
    eng::Node* n = scene->createChild("card");
    int hits = 0;
    e.scheduler.after(0.1, [&hits, n] { hits += n->name().empty() ? 0 : 1; }, {n->watch()});
    // Names no node, so it runs and accounts for the single hit.
    e.scheduler.after(0.1, [&] { ++hits; });
    n->destroy();
    e.advance(0.5);  // the sanitizer build proves the first call never touches the dead node
    EXPECT_EQ(hits, 1);
}

TEST(Deferred, CallKeepsItsTimeWhenItsMakerIsHidden) {
    eng::Engine e;
    auto* n = e.scenes.createScene("S")->createChild("panel");
    bool ran = false;
    e.scheduler.after(0.25, [&] { ran = true; }, {n->watch()});
    n->setActive(false);
    e.advance(0.3);
    EXPECT_TRUE(ran);
}

TEST(Deferred, AnEarlierCallCanCancelALaterOneOfTheSameFrame) {
    eng::Engine e;
    int ran = 0;
    // Declared ahead of the first call, which captures it by reference and reads it only when it
    // runs, after the id is filled in.
    eng::Scheduler::Id second = 0;
    e.scheduler.after(0.1, [&] { e.scheduler.cancel(second); });
    second = e.scheduler.after(0.1, [&] { ++ran; });
    e.advance(0.2);
    EXPECT_EQ(ran, 0);
}

TEST(Routine, WaitsSecondsThenFramesOnGameTime) {
    eng::Engine e;
    auto* t = e.scenes.createScene("S")->createChild("t")->add<Ticker>();
    std::vector<std::string> log;
    t->log = &log;
    e.step(kFrame);  // frame 1: the routine starts at time 1/60
    t->startRoutine(t->Steps());
    e.advance(1.0);
    // 1/60 + 0.3 is reached by frame 19; two frames later, frame 21.
    EXPECT_EQ(log, (std::vector<std::string>{"step0", "step1@19", "step2@21"}));
}

TEST(Routine, StopsWhenItsNodeIsHiddenAndDoesNotComeBack) {
    eng::Engine e;
    auto* node = e.scenes.createScene("S")->createChild("t");
    auto* t = node->add<Ticker>();
    std::vector<std::string> log;
    t->log = &log;
    t->startRoutine(t->Steps());
    e.advance(0.1);
    node->setActive(false);
    // No frame passes between hiding and showing, so the routine has to be stopped by the hiding
    // itself.
    node->setActive(true);
    e.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"step0"}));
    EXPECT_EQ(e.routines.count(t), 0u);
}

TEST(Routine, CannotStartOnAHiddenNode) {
    eng::Engine e;
    auto* node = e.scenes.createScene("S")->createChild("t");
    auto* t = node->add<Ticker>();
    std::vector<std::string> log;
    t->log = &log;
    node->setActive(false);
    // 0 is the answer for a routine that was not started; its body doesn't run even up to the
    // first co_await.
    EXPECT_EQ(t->startRoutine(t->Steps()), 0u);
    EXPECT_TRUE(log.empty());
}

struct SelfStopper : eng::Behaviour {
    int steps = 0;
    eng::Routine Run() {
        ++steps;
        co_await eng::nextFrame();
        ++steps;
        // The body still goes on to its next co_await, so the coroutine's state has to last until
        // then; steps stays at 2.
        node()->setActive(false);  // stops this very routine while it runs
        co_await eng::nextFrame();
        ++steps;
    }
};

TEST(Routine, HidingItsOwnNodeFromInsideIsSafe) {
    eng::Engine e;
    auto* s = e.scenes.createScene("S")->createChild("s")->add<SelfStopper>();
    s->startRoutine(s->Run());
    e.advance(0.2);
    EXPECT_EQ(s->steps, 2);
}

}  // namespace

// Every phase of a frame notes itself with the frame's time: one order, one time read at the start.
struct PhaseNoter : eng::Behaviour {
    std::vector<std::string>* log = nullptr;
    void update(float) override { note("update"); }
    void note(const std::string& phase) {
        log->push_back(phase + "@" + std::to_string(eng::Engine::current().clock.frame()));
    }
    eng::Routine Step() {
        co_await eng::nextFrame();
        note("routine");
    }
};

TEST(Frame, PhasesRunInTheirFixedOrderOnTheFramesClock) {
    eng::Engine e;
    auto* p = e.scenes.createScene("S")->createChild("p")->add<PhaseNoter>();
    std::vector<std::string> log;
    p->log = &log;
    e.inputPhase = [&] { p->note("input"); };
    e.tweenPhase = [&] { p->note("tween"); };
    e.drawPhase = [&] { p->note("draw"); };
    e.step(kFrame);
    // Frame 1 is dropped from the log. The call made next, at 1/60 s and due one frame later,
    // falls in frame 2, as does the routine's resumption.
    log.clear();
    e.scheduler.after(kFrame, [&] { p->note("deferred"); });
    p->startRoutine(p->Step());
    e.step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"input@2", "deferred@2", "update@2", "tween@2", "routine@2",
                                             "draw@2"}));
}
