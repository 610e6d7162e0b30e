/*
 * Runs the tween manager inside a real engine and checks where nodes stand, and which callbacks
 * have run, after a given number of frames. Each test makes tweens or sequences on the fixture's
 * card, steps the engine with frames(), and compares with values worked out from 60 frames to the
 * second. Tweens take their start value when they begin to run, not when they are made, and are
 * advanced in the order they were made; several expected numbers rest on this. Callbacks write to
 * the shared log, so its content and order tell what ran.
 */
#include "platform/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Vec3;
using ::testing::ElementsAre;

// A real engine stepped at 60 frames a second of virtual time.
class Tweens : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60);
    }
    float x() const { return card->localPosition().x; }

    // The order of these members matters: each is initialised from the ones above it, first the
    // engine, then the manager installed in it, then the scene and its card.
    eng::Engine e;
    eng::TweenManager& tw = eng::installTweens(e);
    eng::Node* scene = e.scenes.createScene("S");
    eng::Node* card = scene->createChild("card");
    std::vector<std::string> log;
};

TEST_F(Tweens, ALinearMoveIsAtEachFractionOnItsFrame) {
    // One second is 60 frames, so after 15 a quarter of the way is done: 60 / 4 = 15 and -30 / 4 =
    // -7.5. At the end the position must be exact, and the finished tween must have left the
    // manager.
    tw.moveLocal(*card, {60, -30, 0}, 1).ease(Ease::Linear);
    frames(15);
    EXPECT_NEAR(x(), 15, 1e-4);
    EXPECT_NEAR(card->localPosition().y, -7.5, 1e-4);
    frames(45);
    EXPECT_EQ(card->localPosition(), (Vec3{60, -30, 0}));
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(Tweens, TheDefaultCurveIsOutQuad) {
    // No ease() call here. Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75.
    tw.moveLocalX(*card, 100, 1);
    frames(30);
    EXPECT_NEAR(x(), 75, 1e-3);
}

TEST_F(Tweens, CompletionRunsOnceInTheFrameTheEndIsReachedAfterTheFinalValue) {
    std::vector<std::pair<std::int64_t, float>> done;
    // 0.3 s is 18 frames. The callback stores the frame and the position it sees, which shows that
    // the final value is written before it runs.
    tw.moveLocalX(*card, 40, 0.3).ease(Ease::InBack).onComplete([&] {
        done.emplace_back(e.clock.frame(), x());
    });
    frames(17);
    EXPECT_TRUE(done.empty());
    frames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, 18);
    EXPECT_FLOAT_EQ(done[0].second, 40);
    frames(30);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(Tweens, TheStartIsTakenWhenTheDelayEnds) {
    bool started = false;
    // The delay takes 30 frames. After 29 the card is still where it was put by hand; after 45 the
    // tween is half done, from 4 to 10, which gives 7. A start taken at creation would give 5.
    tw.moveLocalX(*card, 10, 0.5).delay(0.5).ease(Ease::Linear).onStart([&] { started = true; });
    frames(10);
    card->setLocalPosition({4, 0, 0});  // moved by someone else while the tween waits
    frames(19);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(x(), 4);
    frames(16);
    EXPECT_TRUE(started);
    EXPECT_NEAR(x(), 7, 1e-4);
}

TEST_F(Tweens, ANewTweenOfAMovingTargetStartsWhereItStandsAndLeavesTheOtherRunning) {
    tw.moveLocalX(*card, 100, 1).ease(Ease::Linear).onComplete([&] { log.push_back("first"); });
    frames(30);
    tw.moveLocalX(*card, 0, 0.5).ease(Ease::Linear).onComplete([&] { log.push_back("second"); });
    frames(1);
    // The first tween put the card at 31/60 of the way, then the second took that as its start.
    const float start = 100.0f * 31 / 60;
    // In frame 31 the second tween covers 1/30 of the way from that start to 0, and its write
    // comes after the first one's. Both end in frame 60, the second again writing last, so the
    // card rests at 0.
    EXPECT_NEAR(x(), start * 29 / 30, 1e-3);
    frames(29);
    EXPECT_THAT(log, ElementsAre("first", "second"));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(Tweens, KillingATargetThenSlidingAgainStartsFromWhereItWasStopped) {
    tw.moveLocalX(*card, 100, 1).ease(Ease::Linear).onComplete([&] { log.push_back("out"); });
    frames(30);
    // The return value is the number of tweens stopped. The card stays at 50, so the next slide is
    // at 25 after half its time, and "out" is never logged.
    EXPECT_EQ(tw.kill(card), 1);
    tw.moveLocalX(*card, 0, 0.5).ease(Ease::Linear).onComplete([&] { log.push_back("in"); });
    frames(15);
    EXPECT_NEAR(x(), 25, 1e-3);
    frames(60);
    EXPECT_THAT(log, ElementsAre("in"));
}

TEST_F(Tweens, KillOfATargetStopsAllItsTweensWithoutTheirCallbacks) {
    auto* other = scene->createChild("other");
    tw.moveLocalX(*card, 100, 1).onComplete([&] { log.push_back("move"); });
    tw.scale(*card, 2, 1).delay(0.5).onComplete([&] { log.push_back("scale (in its delay)"); });
    auto seq = tw.sequence();
    seq.append(tw.rotate(*card, 90, 0.5)).appendCallback([&] { log.push_back("sequence step"); });
    seq.onComplete([&] { log.push_back("sequence"); });
    tw.moveLocalX(*other, 10, 1).onComplete([&] { log.push_back("other"); });
    frames(6);
    const Vec3 where = card->localPosition();
    const float turned = card->localRotation();

    // Three are stopped: the move, the scale still in its delay, and the sequence, which counts as
    // one although the card is only the target of its step.
    EXPECT_EQ(tw.kill(card), 3);
    EXPECT_FALSE(tw.isTweening(card));
    EXPECT_FALSE(seq.isActive());
    frames(120);
    EXPECT_THAT(log, ElementsAre("other"));
    EXPECT_EQ(card->localPosition(), where);
    EXPECT_EQ(card->localRotation(), turned);
    // The scale never got past its delay, so the card still has its first size.
    EXPECT_EQ(card->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndRunsTheCallbacksOnce) {
    tw.moveLocalX(*card, 100, 1).onComplete([&] { log.push_back("move at " + std::to_string(int(x()))); });
    tw.rotate(*card, 45, 1).delay(2).onComplete([&] { log.push_back("rotate"); });
    tw.scale(*card, 3, 1).loops(-1, LoopType::Yoyo).onComplete([&] { log.push_back("endless"); });
    frames(6);
    // The endless tween is stopped and counted too, but it has no end to complete, so its callback
    // stays silent. The rotation jumps to 45 even though its delay has not passed.
    EXPECT_EQ(tw.kill(card, true), 3);
    EXPECT_THAT(log, ElementsAre("move at 100", "rotate"));
    EXPECT_FLOAT_EQ(card->localRotation(), 45);
    frames(120);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tw.count(), 0u);
}

// Run under the address sanitizer: the node's memory is gone a frame after destroy().
TEST_F(Tweens, ADestroyedTargetsTweensAreDroppedSilently) {
    auto* parent = scene->createChild("parent");
    auto* child = parent->createChild("child");
    float alpha = 1;
    tw.moveLocalX(*card, 100, 1).onComplete([&] { log.push_back("card"); }).onUpdate([&] {
        log.push_back("u");
    });
    tw.scale(*child, 2, 1).onComplete([&] { log.push_back("child"); });
    // A fade knows no node: its first argument is the key it can be killed by, and the watch ties
    // it to the child's life.
    tw.fade(
          &alpha, child->watch(), [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1)
        .onComplete([&] { log.push_back("fade"); });
    tw.value(0, 1, 1, [&](float) { log.push_back("value"); }).target(child, child->watch());
    auto seq = tw.sequence();
    // The steps have different targets, and the loss of these must end the whole sequence.
    seq.append(tw.moveLocalY(*card, 5, 0.2)).append(tw.rotate(*child, 30, 1)).onComplete([&] {
        log.push_back("sequence");
    });
    auto* loose = scene->createChild("loose");
    tw.rotate(*loose, 90, 1).onUpdate([&] { log.push_back("loose"); });
    frames(3);
    // The update callbacks have been logging for three frames; clearing here leaves only what runs
    // after the nodes are gone.
    log.clear();
    card->destroy();
    // The child goes with its parent, and with it the tweens that aim at or watch the child.
    parent->destroy();
    loose->detach();  // dropped from the tree without destroy(): its memory goes at once
    frames(120);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tw.count(), 0u);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, ATargetDestroyedByAnotherTweensCallbackIsNotTouchedAgain) {
    // Both tweens end in the same frame and this one was made first, so the card is destroyed just
    // before its own tween would complete.
    tw.moveLocalX(*scene->createChild("first"), 1, 0.1).onComplete([&] { card->destroy(); });
    tw.moveLocalX(*card, 1, 0.1).onComplete([&] { log.push_back("card"); });
    frames(20);
    EXPECT_TRUE(log.empty());
}

// One loop lasts 60 frames, and frame is the number of steps taken before x is compared with
// expected.
struct LoopCase {
    LoopType type;
    int loops;
    int frame;
    float expected;
};

TEST_F(Tweens, LoopsRestartGoBackAndForthOrAddUp) {
    // Frame 75 is a quarter into the second loop: Restart gives 2.5 and Yoyo, on its way back,
    // 7.5. Incremental adds 10 for each finished loop, so frame 90 gives 10 + 5 = 15 and frame 390
    // gives 60 + 5 = 65. A Yoyo with an even number of loops ends at its start, with an odd number
    // at its target.
    const LoopCase cases[] = {
        {LoopType::Restart, 2, 30, 5},      {LoopType::Restart, 2, 75, 2.5},
        {LoopType::Restart, 2, 120, 10},    {LoopType::Yoyo, 2, 30, 5},
        {LoopType::Yoyo, 2, 75, 7.5},       {LoopType::Yoyo, 2, 105, 2.5},
        {LoopType::Yoyo, 2, 120, 0},        {LoopType::Yoyo, 3, 180, 10},
        {LoopType::Incremental, 3, 90, 15}, {LoopType::Incremental, 3, 180, 30},
        {LoopType::Yoyo, -1, 150, 5},       {LoopType::Incremental, -1, 390, 65},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so that no tween or clock time is carried over.
        eng::Engine engine;
        auto& tweens = eng::installTweens(engine);
        auto* n = engine.scenes.createScene("L")->createChild("n");
        bool completed = false;
        tweens.moveLocalX(*n, 10, 1).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] {
            completed = true;
        });
        for (int i = 0; i < c.frame; ++i) engine.step(1.0 / 60);
        EXPECT_NEAR(n->localPosition().x, c.expected, 1e-3)
            << "type " << static_cast<int>(c.type) << " loops " << c.loops << " frame " << c.frame;
        // Completion is due exactly at the end of the last loop, and never for -1 loops.
        EXPECT_EQ(completed, c.loops > 0 && c.frame == 60 * c.loops) << "frame " << c.frame;
    }
}

TEST_F(Tweens, AYoyoComesBackAlongTheMirrorOfItsCurve) {
    tw.moveLocalX(*card, 10, 1).ease(Ease::OutQuad).loops(2, LoopType::Yoyo);
    frames(75);  // a quarter into the way back: the curve at 0.75
    // OutQuad at 0.75 is 1 - 0.25 * 0.25 = 0.9375. A way back that eased out afresh would be at
    // 5.625 here.
    EXPECT_NEAR(x(), 9.375, 1e-3);
}

TEST_F(Tweens, AnIncrementalSpinKeepsTurning) {
    tw.rotate(*card, 90, 0.5).ease(Ease::Linear).relative().loops(-1, LoopType::Incremental);
    frames(75);
    // 75 frames are two and a half loops of 90 degrees; the angle is not wrapped.
    EXPECT_NEAR(card->localRotation(), 225, 1e-3);
}

TEST_F(Tweens, ASequencePlaysItsStepsInOrderWithIntervalsAndCallbacks) {
    auto seq = tw.sequence();
    seq.append(tw.moveLocalX(*card, 10, 0.5).ease(Ease::Linear).onComplete([&] { log.push_back("x"); }))
        .appendCallback([&] { log.push_back("callback"); })
        .appendInterval(0.25)
        .append(tw.moveLocalY(*card, 5, 0.5).ease(Ease::Linear).onComplete([&] { log.push_back("y"); }))
        .insert(0.2, tw.scale(*card, 2, 0.2).ease(Ease::Linear).onComplete([&] { log.push_back("scale"); }));
    seq.onComplete([&] { log.push_back("sequence " + std::to_string(e.clock.frame())); });
    // 0.5 + 0.25 + 0.5: the callback takes no time, and the inserted scale, from 0.2 to 0.4 s,
    // fits inside the first step and adds none.
    EXPECT_DOUBLE_EQ(seq.duration(), 1.25);

    frames(18);  // 0.3 s: the inserted scale runs beside the move
    // At 0.3 s the move is at 3/5 of its way and the scale, begun at 0.2 s, at half of its own.
    EXPECT_NEAR(x(), 6, 1e-3);
    EXPECT_NEAR(card->localScale().x, 1.5, 1e-3);
    frames(27);  // 0.75 s: the interval
    EXPECT_THAT(log, ElementsAre("scale", "x", "callback"));
    EXPECT_NEAR(card->localPosition().y, 0, 1e-4);
    frames(15);  // 1 s
    EXPECT_NEAR(card->localPosition().y, 2.5, 1e-3);
    frames(30);
    EXPECT_THAT(log, ElementsAre("scale", "x", "callback", "y", "sequence 75"));
}

TEST_F(Tweens, AJoinedTweenRunsBesideTheLastAppendedOne) {
    auto seq = tw.sequence();
    // The callback between them does not shift the join: the scale starts with the move, and the
    // rotation waits until 0.5 s, when both are done.
    seq.append(tw.moveLocalX(*card, 10, 0.5).ease(Ease::Linear))
        .appendCallback([&] { log.push_back("moved"); })
        .join(tw.scale(*card, 3, 0.5).ease(Ease::Linear))
        .append(tw.rotate(*card, 90, 0.5).ease(Ease::Linear));
    frames(15);
    EXPECT_NEAR(x(), 5, 1e-3);
    EXPECT_NEAR(card->localScale().x, 2, 1e-3);
    EXPECT_FLOAT_EQ(card->localRotation(), 0);
    frames(30);
    EXPECT_NEAR(card->localRotation(), 45, 1e-3);
    EXPECT_THAT(log, ElementsAre("moved"));
}

TEST_F(Tweens, ASequenceStepTakesItsStartWhenTheSequenceReachesIt) {
    // The shake: to 10, then six half-swings between 10 and -10, then back to 0.
    auto seq = tw.sequence();
    seq.append(tw.rotate(*card, 10, 0.1).ease(Ease::Linear))
        .append(tw.rotate(*card, -10, 0.2).ease(Ease::Linear).loops(6, LoopType::Yoyo))
        .append(tw.rotate(*card, 0, 0.1).ease(Ease::Linear));
    // The first step ends at frame 6. The six swings of 12 frames fill 72 more and, being even in
    // number, leave the card at 10 in frame 78. Frame 81 is halfway through the last step.
    const std::pair<int, float> samples[] = {{6, 10},  {12, 0},  {18, -10}, {24, 0},
                                             {30, 10}, {78, 10}, {81, 5}};
    int at = 0;
    for (auto [frame, degrees] : samples) {
        frames(frame - at);
        at = frame;
        EXPECT_NEAR(card->localRotation(), degrees, 1e-3) << "frame " << frame;
    }
    frames(3);
    EXPECT_FLOAT_EQ(card->localRotation(), 0);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(Tweens, ALoopingSequenceRestartsItsStepsAndCallbacks) {
    // The button pulse: after a rest, up and back ten times, then again.
    auto seq = tw.sequence();
    // One loop is 0.5 + 2 x 0.5 + 1 = 2.5 s, with its callback at 1.5 s.
    seq.appendInterval(0.5)
        .append(tw.scale(*card, 1.01f, 0.5).loops(2, LoopType::Yoyo))
        .appendCallback([&] { log.push_back("pulse"); })
        .appendInterval(1);
    seq.loops(-1);
    frames(120);  // one loop of 2.5 s is not over yet
    EXPECT_THAT(log, ElementsAre("pulse"));
    frames(75);  // 3.25 s: halfway up the first swing of the second loop
    // The swing has no ease() call, so half its time gives 0.75 of the way on the default OutQuad.
    EXPECT_NEAR(card->localScale().x, 1 + 0.01f * 0.75f, 1e-5);
    frames(60 * 5);
    // 495 frames are 8.25 s: the callback ran at 1.5, 4 and 6.5 s, and the next is due at 9 s.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(seq.isActive());
}

TEST_F(Tweens, ATimeScaleOfZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    auto* clockNode = scene->createChild("countdown");
    tw.moveLocalX(*card, 10, 1).ease(Ease::Linear);
    tw.moveLocalX(*clockNode, 10, 1).ease(Ease::Linear).unscaled();
    frames(30);
    e.clock.setTimeScale(0);
    frames(60);
    // The card holds the 5 it had reached when game time stopped, while the unscaled tween went on
    // to its end.
    EXPECT_NEAR(x(), 5, 1e-3);
    EXPECT_FLOAT_EQ(clockNode->localPosition().x, 10);
    e.clock.setTimeScale(1);
    frames(15);
    EXPECT_NEAR(x(), 7.5, 1e-3);
}

TEST_F(Tweens, APausedTweenHoldsUntilPlayed) {
    auto t = tw.moveLocalX(*card, 10, 1).ease(Ease::Linear);
    frames(15);
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    frames(60);
    EXPECT_NEAR(x(), 2.5, 1e-3);
    t.play();
    frames(15);
    EXPECT_NEAR(x(), 5, 1e-3);
    t.kill();
    EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, ATweenMadeInACompletionCallbackStartsNextFrameFromTheFinalValue) {
    tw.moveLocalX(*card, 10, 0.5).ease(Ease::Linear).onComplete([&] {
        tw.moveLocalX(*card, 0, 0.5).ease(Ease::Linear);
    });
    frames(30);
    EXPECT_FLOAT_EQ(x(), 10);
    // The one tween left is the new one. It did not run in the frame that made it, or x would be
    // below 10 already.
    EXPECT_EQ(tw.count(), 1u);
    frames(15);
    EXPECT_NEAR(x(), 5, 1e-3);
}

TEST_F(Tweens, FadeWorksThroughTheGivenAccessorsAndStopsByItsKey) {
    struct Tint {
        float a = 1;
    } tint;
    tw.fade(
          &tint, card->watch(), [&] { return tint.a; }, [&](float a) { tint.a = a; }, 0, 0.5)
        .ease(Ease::Linear);
    tw.moveLocalX(*card, 10, 1);
    frames(15);
    EXPECT_NEAR(tint.a, 0.5, 1e-4);
    // Only the tween made with this key is stopped, although the fade also watches the card.
    EXPECT_EQ(tw.kill(&tint), 1);  // the node's own tween goes on
    frames(15);
    EXPECT_NEAR(tint.a, 0.5, 1e-4);
    EXPECT_TRUE(tw.isTweening(card));
}

TEST_F(Tweens, ValueFromAndRelativeSetTheEnds) {
    std::vector<float> seen;
    tw.value(10, 20, 0.5, [&](float v) { seen.push_back(v); }).ease(Ease::Linear);
    card->setLocalPosition({3, 0, 0});
    // With relative() the 5 is added to the start: from 3 to 8, which is 5.5 at the half.
    tw.moveLocalX(*card, 5, 0.5).relative().ease(Ease::Linear);
    auto* other = scene->createChild("other");
    // from(0) replaces the scale the node has, so it grows from 0 to 1 and y is 0.5 halfway.
    tw.scale(*other, 1, 0.5).from(0).ease(Ease::Linear);
    frames(15);
    EXPECT_NEAR(seen.back(), 15, 1e-4);
    EXPECT_NEAR(x(), 5.5, 1e-4);
    EXPECT_NEAR(other->localScale().y, 0.5, 1e-4);
    frames(15);
    EXPECT_FLOAT_EQ(seen.back(), 20);
    EXPECT_FLOAT_EQ(x(), 8);
    // A rotation is a single number, so a vector start is refused with an exception.
    EXPECT_THROW(tw.rotate(*card, 1, 1).from(Vec3{1, 2, 3}), std::logic_error);
}

TEST_F(Tweens, AWorldMoveEndsAtTheWorldPointUnderAScaledParent) {
    auto* parent = scene->createChild("parent");
    parent->setLocalPosition({100, 0, 0});
    parent->setLocalScale(2);
    auto* coin = parent->createChild("coin");
    tw.move(*coin, {110, 40, 0}, 0.5);
    frames(30);
    // The parent's offset is taken off and its scale divided out: (110 - 100) / 2 = 5 and 40 / 2 =
    // 20.
    EXPECT_NEAR(coin->localPosition().x, 5, 1e-4);
    EXPECT_NEAR(coin->localPosition().y, 20, 1e-4);
}

TEST_F(Tweens, TheTweenPhaseRunsAfterBehaviourUpdates) {
    struct Mover : eng::Behaviour {
        void update(float) override { node()->setLocalPosition({-1, 0, 0}); }
    };
    card->add<Mover>();
    tw.moveLocalX(*card, 10, 1).ease(Ease::Linear);
    // Half of the way from -1 to 10 is 4.5. With the phases the other way round, each frame would
    // end with the card at -1.
    frames(30);
    // Each frame the behaviour puts the card at -1 and the tween, which took -1 as its start, overrides it.
    EXPECT_NEAR(x(), 4.5, 1e-3);
}

}  // namespace
