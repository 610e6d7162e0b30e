// The kit in the running game: the screen's aspect and the fit it gives, the board's particle pool and tap
// ring, and the pinch and wheel zoom of the board camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "shell/ControlPartical.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/LayoutFits.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// A profile past the tutorial, on level 2.
std::vector<std::string> PastTheTutorial() {
    // The value is a name and a quoted string that itself holds JSON, hence the escaped quotes
    // inside the raw literal.
    return {"--set-pref",
            R"(DataPlayer="{\"IsFinishTutorial\":true,\"MaxLevelUnlockted\":2,\"LevelSelected\":2}")"};
}

float CameraSize(test::Harness& h) {
    return h.node("Main Camera").get<eng::Camera>()->orthographicSize;
}

TEST(ScreenFit, TheAspectIsNeverAboveOneAndANarrowScreenShrinksTheElementsThatAskForIt) {
    struct Case {
        const char* size;
        float aspect;
        float scale;
    };
    // The aspect is the short side over the long one, so 1920x1080 gives the same 0.5625 as
    // 1080x1920. Of these, just the narrow 1080x2400 (0.45) shrinks its element.
    const Case cases[] = {{"1080x2400", 0.45f, 0.8f},
                          {"1080x1920", 0.5625f, 1},
                          {"1440x1920", 0.75f, 1},
                          {"1920x1080", 0.5625f, 1}};
    for (const Case& c : cases) {
        test::Harness h({"--size", c.size});
        EXPECT_FLOAT_EQ(GameUtils::CameraAspect(), c.aspect) << c.size;
        eng::Node* element = h.engine().scenes.keptScene()->createChild("Element");
        // An odd scale to begin with shows that the component sets the scale outright: multiplying
        // would give 0.24 on the narrow screen, not 0.8.
        element->setLocalScale(0.3f);
        element->add<UIMatchHeighHelp>();
        h.frames(1);
        EXPECT_FLOAT_EQ(element->localScale().x, c.scale) << c.size;
        EXPECT_FLOAT_EQ(element->localScale().y, c.scale) << c.size;
    }
}

// Each test starts on Home, past the tutorial, where the particle pool already exists.
struct Particles : testing::Test {
    Particles() : h(PastTheTutorial()) { h.wait(5.1); }
    std::vector<eng::Node*> pool() {
        std::vector<eng::Node*> nodes;
        for (const eng::NodeRef& r : ControlPartical::Instance()->touchEffect) nodes.push_back(r.get());
        return nodes;
    }
    test::Harness h;
};

TEST_F(Particles, EachMatchTakesTheFirstHiddenEffectAndASixthWithFiveShownShowsNothing) {
    ControlPartical& fx = *ControlPartical::Instance();
    ASSERT_EQ(pool().size(), 5u);
    // No frame runs between the calls, so all five effects are still showing. The x of each call
    // is its number, which ties call i to effect i below.
    for (int i = 0; i < 5; ++i) fx.ShowParticalClick({static_cast<float>(i), 1, 0});
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(pool()[i]->activeSelf()) << i;
        EXPECT_FLOAT_EQ(pool()[i]->worldPosition().x, static_cast<float>(i)) << i;
    }
    // An x of 9 is used by none of the five, so an effect moved for this call would be noticed.
    fx.ShowParticalClick({9, 9, 0});
    for (eng::Node* n : pool()) EXPECT_NE(n->worldPosition().x, 9) << "no effect moved for the sixth";

    // Longer than a burst lasts, so the whole pool is free again and the next call takes the first
    // effect.
    h.wait(0.6);
    for (eng::Node* n : pool()) EXPECT_FALSE(n->activeSelf()) << "a burst hides itself once it has faded";
    fx.ShowParticalClick({-1, -2, 0});
    EXPECT_TRUE(pool()[0]->activeSelf());
    EXPECT_FLOAT_EQ(pool()[0]->worldPosition().x, -1);
    // One frame into the new burst. An effect that was not rewound would still be faded, with its
    // sparks flung far out; the check below wants the spark within about 0.32 units of the middle
    // (0.32² is about 0.1).
    h.frames(1);
    EXPECT_GT(pool()[0]->get<eng::Sprite>()->color.a, 0.9f) << "shown again, it plays from its start";
    eng::Node& spark = *pool()[0]->child(0);
    EXPECT_LT(
        spark.localPosition().x * spark.localPosition().x + spark.localPosition().y * spark.localPosition().y,
        0.1f)
        << "its sparks start near the middle";
}

TEST_F(Particles, ATapOnAFreeCardRestartsTheOneTouchRingWhereTheCardIs) {
    h.run("click UICanvas/Home/btnPlay\nwait 2");
    const Json cards = h.dump()["game"]["listCard"];
    std::vector<int> free;
    for (const Json& c : cards)
        if (c["canClick"] == true) free.push_back(c["uniqueId"]);
    // Two cards are needed to see the same ring move from one to the other.
    ASSERT_GE(free.size(), 2u);
    eng::Node* ring = ControlPartical::Instance()->fxTouch.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeSelf());
    const auto tapAndCompare = [&](int id) {
        eng::Node& card = h.node("GamePlay/Cards/CardView_" + std::to_string(id));
        // Read before the tap, because a tapped card leaves its place for the tank.
        const eng::Vec3 at = card.worldPosition();
        h.run("tapcard " + std::to_string(id));
        EXPECT_TRUE(ring->activeSelf());
        EXPECT_FLOAT_EQ(ring->worldPosition().x, at.x);
        EXPECT_FLOAT_EQ(ring->worldPosition().y, at.y);
    };
    tapAndCompare(free[0]);
    h.wait(0.1);
    tapAndCompare(free[1]);
}

TEST(Zoom, PinchAndWheelMoveTheBoardCameraWithinFourToEight) {
    test::Harness h(PastTheTutorial());
    h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 2");
    const float fitted = CameraSize(h);
    // Room for the first two steps: a size above 4.5 can lose 0.5 without meeting the limit of 4,
    // so those steps show the plain rate and not the clamp.
    ASSERT_GT(fitted, 4.5f);
    ASSERT_LT(fitted, 7.7f);
    struct Step {
        const char* line;
        float size;  // after it
    };
    h.run("pinch 50");
    EXPECT_NEAR(CameraSize(h), fitted - 0.5f, 1e-4) << "fingers apart zoom in, a hundredth a pixel";
    h.run("wheel -0.25");
    EXPECT_NEAR(CameraSize(h), fitted - 0.25f, 1e-4) << "a wheel turn down zooms out";
    // Each step goes on from the one before. The pinch of 5000 would take off 50 and stops at 4;
    // the wheel of -30 would add 30 and stops at 8. The last step gives 8 - 1.5 = 6.5 at once, so
    // the overshoot is not remembered.
    const Step limits[] = {
        {"pinch 5000", 4}, {"wheel 3", 4}, {"wheel -30", 8}, {"pinch -800", 8}, {"wheel 1.5", 6.5f}};
    for (const Step& s : limits) {
        h.run(s.line);
        EXPECT_FLOAT_EQ(CameraSize(h), s.size) << s.line;
    }
    EXPECT_FLOAT_EQ(h.dump()["game"]["camera"]["size"].get<float>(), 6.5f)
        << "the dump reads the same camera";
}

TEST(Zoom, TheTankKeepsItsPlaceAndItsCardsTheirSizeOnTheScreenWhateverTheZoom) {
    test::Harness h(PastTheTutorial());
    h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 2");
    int tapped = -1;
    const Json cards = h.dump()["game"]["listCard"];
    // Keeps the last free card; -1 stands for none found.
    for (const Json& c : cards)
        if (c["canClick"] == true) tapped = c["uniqueId"];
    ASSERT_GE(tapped, 0);
    // The wait lets the card settle in the tank before its place is recorded.
    h.run("tapcard " + std::to_string(tapped) + "\nwait 0.5");
    const eng::Camera& camera = *h.node("Main Camera").get<eng::Camera>();
    eng::Node& card = h.node("GamePlay/Cards/CardView_" + std::to_string(tapped));
    eng::Node& tray = h.node("GamePlay/TankTray");
    const auto onScreen = [&](eng::Node& n) { return camera.worldToCanvas(n.worldPosition()); };
    // The width a unit of the node covers on the screen: its world scale times the pixels in a
    // world unit.
    const auto seen = [&](eng::Node& n) { return n.worldScale().x * camera.pixelsPerUnit(); };
    const eng::Vec2 trayAt = onScreen(tray), cardAt = onScreen(card);
    const float cardSeen = seen(card);
    // The two lines drive the camera to its limits, 4 and then 8, and the wait after each lets the
    // tank catch up.
    for (const char* line : {"pinch 5000", "wheel -30"}) {
        h.run(std::string(line) + "\nwait 0.5");
        EXPECT_NEAR(onScreen(tray).x, trayAt.x, 0.5f) << line;
        EXPECT_NEAR(onScreen(tray).y, trayAt.y, 0.5f) << line;
        EXPECT_NEAR(onScreen(card).x, cardAt.x, 0.5f) << line;
        EXPECT_NEAR(onScreen(card).y, cardAt.y, 0.5f) << line;
        // A card of fixed world size would look twice as large at size 4 as at size 8, and two
        // such ratios cannot both lie between 0.7 and 1.3. The margin still allows the tank's
        // scale not to match exactly.
        EXPECT_NEAR(seen(card) / cardSeen, 1, 0.3f) << line << ": the tank scale follows the camera size";
    }
}

TEST(Zoom, DuringTheTutorialNeitherPinchNorWheelChangesTheCamera) {
    test::Harness h;
    h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 2");
    ASSERT_FALSE(h.dump()["profile"]["IsFinishTutorial"]);
    const float fitted = CameraSize(h);
    // The inputs cancel out on paper, yet a working zoom would not end where it began: from 6,
    // say, it would go to 4, stay at 4, rise to 7 and stop at 8.
    h.run("pinch 300\nwheel 2\npinch -300\nwheel -2\nwait 1");
    EXPECT_FLOAT_EQ(CameraSize(h), fitted);
}

}  // namespace
