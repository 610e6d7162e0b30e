// The panel slides and the effect components, on a bare engine stepped at 60 frames a second of virtual
// time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/OpacityGroup.h"
#include "shell/kit/Effects.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/MyAnimation.h"
#include "shell/kit/PopupEffects.h"
#include "shell/kit/ShakeEffect.h"

namespace {

using eng::Ease;

class Motion : public ::testing::Test {
protected:
    void frames(long long n) {
        for (long long i = 0; i < n; ++i) e.step(1.0 / 60);
    }
    // Rounded to whole frames, so a product a hair under a whole number does not lose one: 0.15 s
    // is 9 frames.
    void seconds(double s) { frames(std::llround(s * 60)); }
    float x() const { return body->localPosition().x; }

    // The order of these members matters, as they are initialised from top to bottom: the tweens
    // and the scene need the engine, and the body needs the scene.
    eng::Engine e;
    eng::TweenManager& tw = eng::installTweens(e);
    eng::Node* scene = e.scenes.createScene("S");
    eng::Node* body = scene->createChild("Body");
};

TEST_F(Motion, APanelSlidesInFromTheLeftOverHalfASecondAndOutToTheRightOnTheInBackCurve) {
    // A place the slide must discard: the panel jumps to x -3000 and y 0 within the call, before
    // any frame runs.
    body->setLocalPosition({400, 80, 0});
    int in = 0, out = 0;
    GameUtils::MoveInPopup(*body, [&] { ++in; });
    EXPECT_EQ(body->localPosition(), (eng::Vec3{-3000, 0, 0}));
    seconds(0.25);
    // The in-back curve is below zero at its halfway point, about -0.088, so the panel stands near
    // -3263 rather than on its way to 0.
    EXPECT_NEAR(x(), -3000 + 3000 * eng::easeAt(Ease::InBack, 0.5), 0.01)
        << "first it backs off further left";
    EXPECT_EQ(in, 0);
    seconds(0.25);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(in, 1);

    GameUtils::MoveOutPopup(*body, [&] { ++out; });
    seconds(0.15);
    // The slide out lasts 0.25 s, so 0.15 s is 0.6 of the way through it.
    EXPECT_NEAR(x(), 2500 * eng::easeAt(Ease::InBack, 0.6), 0.01);
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 2500);
    EXPECT_EQ(out, 1);
    // Time beyond both slides, to show that neither callback runs a second time.
    seconds(1);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
}

TEST_F(Motion, APanelReopenedWhileSlidingOutSlidesInAgainAndItsHideNeverRuns) {
    bool hidden = false, shown = false;
    GameUtils::MoveOutPopup(*body, [&] { hidden = true; });
    seconds(0.15);
    // Starting a slide on a body stops the one under way and drops its callback. If the old one
    // lived on, the reopened panel would be hidden by it.
    GameUtils::MoveInPopup(*body, [&] { shown = true; });
    EXPECT_FLOAT_EQ(x(), -3000);
    seconds(1);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(Motion, ASecondSlideOutStopsTheFirstSoOnlyItsOwnCallbackRuns) {
    std::vector<int> done;
    GameUtils::MoveOutPopup(*body, [&] { done.push_back(1); });
    seconds(0.1);
    GameUtils::MoveOutPopup(
        *body, [&] { done.push_back(2); }, 0.3);
    // Now 0.35 s after the first slide began, past its 0.25 s, but the second has run just 0.25 s
    // of its 0.3 s.
    seconds(0.25);
    EXPECT_TRUE(done.empty()) << "the first would have ended by now";
    seconds(0.05);
    EXPECT_EQ(done, std::vector<int>{2});
    EXPECT_FLOAT_EQ(x(), 2500);
}

TEST_F(Motion, TheShakeWaitsOneToTwoSecondsSwingsSixTimesStraightensAndComesBack) {
    e.seed(11);
    // Same seed and same order of draws, so the mirror foretells each wait. A further draw by the
    // effect, or one in another order, would put the two out of step.
    eng::Random mirror(11);  // the effects' stream, drawn the same way
    auto* shake = body->add<ShakeEffect>();
    shake->StartAnimation();
    const double wait = mirror.range(1.0f, 2.0f);
    ASSERT_GE(wait, 1.0);
    ASSERT_LE(wait, 2.0);
    // Where the rotation stands at each instant after the wait (seconds, degrees).
    struct At {
        double t;
        float angle;
    };
    // A first 0.1 s takes the body from 0 to 10, six swings of 0.2 s go from side to side, and a
    // last 0.1 s straightens it: 0.1 + 1.2 + 0.1 = 1.4 s.
    const At table[] = {{0.1, 10}, {0.3, -10}, {0.5, 10}, {0.7, -10},
                        {0.9, 10}, {1.1, -10}, {1.3, 10}, {1.4, 0}};
    e.step(wait - 0.001);
    EXPECT_FLOAT_EQ(body->localRotation(), 0) << "still waiting";
    double now = wait - 0.001;
    for (const At& at : table) {
        // Steps by the difference between instants. The first step crosses the end of the wait,
        // and the time left over must carry into the swing for the angle to reach 10.
        e.step(wait + at.t - now);
        now = wait + at.t;
        EXPECT_NEAR(body->localRotation(), at.angle, 1e-3) << at.t;
    }
    const double again = mirror.range(1.0f, 2.0f);
    e.step(again - 0.01);
    EXPECT_NEAR(body->localRotation(), 0, 1e-3) << "the second wait is a new draw";
    // The step before ended 0.01 s short of the second wait, so this one lands 0.1 s into the new
    // shake, at its first peak.
    e.step(0.11);
    EXPECT_NEAR(body->localRotation(), 10, 1e-3);

    // Part of the way from 10 to -10, so that the stop has an angle to reset.
    e.step(0.05);
    shake->StopAnimation();
    EXPECT_FLOAT_EQ(body->localRotation(), 0);
    seconds(5);
    EXPECT_FLOAT_EQ(body->localRotation(), 0) << "stopped for good";
    shake->StartAnimation();
    body->setActive(false);
    // Longer than the longest wait and a whole shake, 2 + 1.4 s, so a shake still alive would have
    // had its turn.
    seconds(5);
    EXPECT_FLOAT_EQ(body->localRotation(), 0) << "hiding stops it too";
}

TEST_F(Motion, TheButtonPulseRestsSwingsTenHalvesToOnePointZeroOneRestsAndRepeats) {
    body->add<ButtonEffect>();
    // (seconds from creation, scale): 0.5 s of rest, ten half-swings of 0.5 s, 1 s of rest: 6.5 s a round.
    struct At {
        double t;
        float scale;
    };
    // The last row belongs to the second round: it begins at 6.5 s, rests until 7 s and reaches
    // its first peak at 7.5 s.
    const At table[] = {{0.5, 1}, {1.0, 1.01f}, {1.5, 1}, {3.0, 1.01f}, {5.5, 1}, {6.5, 1}, {7.5, 1.01f}};
    double now = 0;
    for (const At& at : table) {
        e.step(at.t - now);
        now = at.t;
        EXPECT_NEAR(body->localScale().x, at.scale, 1e-5) << at.t;
    }
    e.step(0.25);
    EXPECT_GT(body->localScale().x, 1.0f);
    EXPECT_LT(body->localScale().x, 1.01f);
    // The pulse changes the scale, so an angle is set by hand to show that hiding resets the
    // rotation.
    body->setLocalRotation(7);
    body->setActive(false);
    EXPECT_FLOAT_EQ(body->localRotation(), 0) << "hidden, it stands straight";
    // The clock goes from 7.75 to 8 s while the body is hidden, which ends the half-swing back to
    // 1. A pulse paused by hiding would still stand between 1 and 1.01.
    e.step(0.25);
    body->setActive(true);
    EXPECT_NEAR(body->localScale().x, 1, 1e-5) << "the pulse went on while hidden";
}

TEST_F(Motion, RotateFromRaisesItsEventsInOrderAndStopsWhereAskedOrAtItsEnd) {
    auto* turn = body->add<RotateFrom>();
    turn->from = 90;
    turn->to = 0;
    turn->time = 0.5f;
    turn->ease = Ease::Linear;
    turn->delay = 0.25f;
    std::vector<std::string> events;
    turn->OnStartDelay.add([&] { events.push_back("start"); });
    turn->OnEndDelay.add([&] { events.push_back("endDelay"); });
    turn->OnComplete.add([&] { events.push_back("complete"); });

    // The start event and the jump to the first angle happen inside this call; the turn itself
    // waits for the delay.
    turn->StartAnim();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(body->localRotation(), 90);
    EXPECT_TRUE(turn->Animating);
    seconds(0.25);
    EXPECT_FLOAT_EQ(body->localRotation(), 90) << "the delay";
    seconds(0.25);
    // Half of the 0.5 s turn on a linear curve: halfway from 90 to 0.
    EXPECT_NEAR(body->localRotation(), 45, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "endDelay"}));
    turn->StartAnim();
    EXPECT_EQ(events.size(), 2u) << "a running rotation is not restarted";
    seconds(0.3);
    EXPECT_FLOAT_EQ(body->localRotation(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "endDelay", "complete"}));
    EXPECT_FALSE(turn->Animating);

    events.clear();
    turn->StartAnim();
    // 0.25 s of delay and 0.25 s of turning, so the stop comes in the middle of the turn.
    seconds(0.5);
    // With false the body stays at the angle it has reached and no complete event is raised; with
    // true, further down, it jumps to the end angle and complete is raised.
    turn->StopAnimation(false);
    const float stoppedAt = body->localRotation();
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 90);
    seconds(1);
    EXPECT_FLOAT_EQ(body->localRotation(), stoppedAt);
    EXPECT_FALSE(turn->Animating);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "endDelay"}));

    events.clear();
    turn->StartAnim();
    seconds(0.3);
    turn->StopAnimation(true);
    EXPECT_FLOAT_EQ(body->localRotation(), 0);
    EXPECT_FALSE(turn->Animating);
    EXPECT_EQ(events.back(), "complete");
}

TEST_F(Motion, RotateFromWhenShownStartsAtEachShowAndADestroyedObjectIsLeftAtItsEnd) {
    eng::Node* holder = scene->createChild("Holder");
    // Hidden before the component is added, so that the setActive below is its first show.
    holder->setActive(false);
    auto* turn = holder->add<RotateFrom>();
    turn->type = TypeAnim::WhenShown;
    turn->from = -30;
    turn->to = 30;
    holder->setActive(true);
    EXPECT_TRUE(turn->Animating);
    EXPECT_FLOAT_EQ(holder->localRotation(), -30);
    seconds(0.1);
    // A shared pointer keeps the node readable after it is destroyed; its rotation is looked at
    // once more below.
    std::shared_ptr<eng::Node> keep = holder->shared_from_this();
    holder->destroy();
    EXPECT_FLOAT_EQ(keep->localRotation(), 30);
}

TEST_F(Motion, AnimRotateWaitsThenSwingsToDeltaAndTurnsBackEachTime) {
    auto* swing = body->add<AnimRotate>();
    // Keeps the swing from starting by itself, so the wait given to Play is the one measured.
    swing->playOnAwake = false;
    swing->delta = 20;
    swing->speed = 120;  // a side in 1/6 s
    // 0.49 s is 29.4 frames: the 29th still falls inside the wait and the 30th ends it, with no
    // doubt about rounding at the boundary.
    swing->Play(0.49f);
    frames(29);
    EXPECT_FLOAT_EQ(body->localRotation(), 0) << "waiting";
    frames(1);
    EXPECT_NEAR(body->localRotation(), 2, 1e-3) << "the frame that ends the wait moves already";
    frames(9);  // 2 degrees a frame
    EXPECT_NEAR(body->localRotation(), 20, 1e-3);
    EXPECT_LT(swing->speed, 0) << "reversed at the edge";
    // Twenty frames of 2 degrees cover the 40 degrees from one side to the other.
    frames(20);
    EXPECT_NEAR(body->localRotation(), -20, 1e-3);
    EXPECT_GT(swing->speed, 0);
    frames(5);
    EXPECT_NEAR(body->localRotation(), -10, 1e-3);
    swing->Stop();
    EXPECT_FLOAT_EQ(body->localRotation(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(body->localRotation(), 0);
}

TEST_F(Motion, AFlyingCoinEndsHiddenWhereTheTargetWasWhenItSetOff) {
    eng::Node* from = scene->createChild("From");
    eng::Node* to = scene->createChild("To");
    from->setLocalPosition({-2, -3, 0});
    to->setLocalPosition({4, 5, 0});
    eng::Node* coin = scene->createChild("Coin");
    coin->setActive(false);
    auto* flight = coin->add<CoinMoving>();
    flight->startObject = from;
    flight->targetObject = to;

    // Showing the coin sets it off: it is put at the start object and takes the target's place as
    // its goal there and then.
    coin->setActive(true);
    EXPECT_EQ(coin->worldPosition(), from->worldPosition());
    to->setLocalPosition({9, 9, 0});  // where it moves later does not matter
    seconds(0.99);
    EXPECT_TRUE(coin->activeSelf()) << "a flight takes at least a second";
    // 59 frames ran before and 61 run now, 2 s in all, by which time the flight must be over.
    seconds(1.02);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(coin->worldPosition().x, 4, 1e-4);
    EXPECT_NEAR(coin->worldPosition().y, 5, 1e-4);
}

TEST_F(Motion, APanelsPartsFadeInSlideInAndHideThemselvesAfreshEachTimeItIsShown) {
    eng::Node* panel = scene->createChild("Panel");
    panel->setActive(false);
    auto* group = panel->add<eng::OpacityGroup>();
    panel->add<FadeUI>()->canvasGroup = group;
    // The body is a child of the scene, not of the panel; the popup mover slides whichever node it
    // is given.
    body->setLocalPosition({500, 0, 0});
    panel->add<HelpMovePopup>()->tranformMove = body;
    panel->add<SetInactiveAftersecone>()->timeInactive = 1;

    panel->setActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(x(), -3000);
    seconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(x(), 0);
    // Hidden at 0.5 s, before the 1 s timer of the first show has run out.
    panel->setActive(false);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "hidden, it is clear again";

    panel->setActive(true);
    // 1.25 s after the first show but 0.75 s after the second. A timer left over from the first
    // would have hidden the panel 0.5 s into this one.
    seconds(0.75);
    EXPECT_TRUE(panel->activeSelf()) << "the first show's hide went with the early hide";
    seconds(0.25);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
