// The developer's tools of a --dev run: the frame-time counter over every screen, and the pinch and wheel
// zoom of whatever screen shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Install.h"
#include "app/Registry.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "shell/kit/FPSDisplay.h"
#include "shell/kit/PicnhToZoom.h"
#include "support/Harness.h"

namespace {

// Looks the counter up without insisting that it exists, so that a run without --dev can be
// checked for null. CounterLabel below dereferences what it finds, so it is for runs that have the
// counter.
eng::Node* Counter(test::Harness& h) {
    return h.engine().scenes.find(FPSDisplay::kName);
}

eng::Label& CounterLabel(test::Harness& h) {
    return *h.node(std::string(FPSDisplay::kName) + "/txtFPS").get<eng::Label>();
}

// Text is called directly, with no engine running.
TEST(FPSDisplay, TheTextShowsTheFrameTimeToATenthOfAMillisecondAndTheRateToAWholeFrame) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The time is given in seconds and shown in milliseconds: 1/60 s is 16.67 ms, shown as 16.7. A
    // time of zero has no rate to divide out and must read 0 fps.
    const Case cases[] = {{1.0f / 60, "16.7 ms (60 fps)"},
                          {1.0f / 30, "33.3 ms (30 fps)"},
                          {0.25f, "250.0 ms (4 fps)"},
                          {0.0004f, "0.4 ms (2500 fps)"},
                          {0, "0.0 ms (0 fps)"}};
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::Text(c.seconds), c.text) << c.seconds;
}

// The smoothed time starts at zero, so the first readings are far too fast and climb towards the
// true frame: 600 fps after one frame, 60 fps once settled.
TEST(FPSDisplay, TheSmoothedTimeMovesATenthOfTheWayToTheFixedFrameOfAHeadlessRunEachFrame) {
    test::Harness h({"--dev"});
    // From nothing, after n frames of 1/60 s the smoothed time is 1/60 × (1 − 0.9^n).
    struct Step {
        long long frames;  // run before reading, in all
        const char* text;
    };
    // After two frames the time is 0.19 × 16.67 = 3.17 ms, shown as 3.2. The rate comes from the
    // unrounded time, 1 / 0.003167 = 316; taken from the shown 3.2 ms it would be about 312.
    const Step steps[] = {{1, "1.7 ms (600 fps)"},
                          {2, "3.2 ms (316 fps)"},
                          {10, "10.9 ms (92 fps)"},
                          {200, "16.7 ms (60 fps)"}};
    long long run = 0;
    for (const Step& s : steps) {
        // The table's counts are totals, so just the difference is run: 1, 1, 8 and then 190
        // frames. One harness serves all the steps because the smoothing builds on the frames
        // before.
        h.frames(s.frames - run);
        run = s.frames;
        EXPECT_EQ(CounterLabel(h).text, s.text) << "after " << s.frames << " frames";
    }
}

TEST(FPSDisplay, ADevRunShowsItOverEveryCanvasOfEveryScreenAndARunWithoutDevNowhere) {
    // The last canvas in order is the one drawn over the others. The empty check comes first
    // because back() on an empty vector is undefined.
    const auto onTop = [](test::Harness& h) {
        const std::vector<eng::Canvas*> canvases = eng::canvasesInOrder(h.engine().scenes);
        return !canvases.empty() && canvases.back()->node()->name() == FPSDisplay::kName;
    };
    // Indexed by the bool: the plain run fills slot 0, the --dev run slot 1.
    nlohmann::ordered_json panels[2];
    for (const bool dev : {true, false}) {
        test::Harness h(dev ? std::vector<std::string>{"--dev"} : std::vector<std::string>{});
        for (const char* screen : {"loading", "home", "play"}) {
            // The screens are reached one after another in the same run, so their order in the
            // list matters: loading is what shows at the start, Home is up after 5.1 s, and Play
            // is opened from Home. The comparison goes through std::string because two const char*
            // would compare addresses.
            if (screen == std::string("home")) h.wait(5.1);
            if (screen == std::string("play")) h.run("click UICanvas/Home/btnPlay\nwait 1");
            ASSERT_EQ(h.dump()["screen"], screen);
            if (!dev) {
                EXPECT_EQ(Counter(h), nullptr) << screen;
                // Without --dev there is no counter node for the checks below to dereference.
                continue;
            }
            ASSERT_NE(Counter(h), nullptr) << screen;
            EXPECT_TRUE(Counter(h)->activeInHierarchy()) << screen;
            EXPECT_TRUE(onTop(h)) << screen;
        }
        // Taken after the loop, so the panels compared are those of the play screen.
        panels[dev] = h.dump()["panels"];
    }
    EXPECT_EQ(panels[true], panels[false]) << "the dump shows nothing of it";
}

TEST(FPSDisplay, ItsBandIsTheScreensWidthAndTwoHundredthsOfItsHeightWithAFontOfAsManyWholePixels) {
    // 9:16 and 3:4, at the reference size and away from it.
    for (const char* size : {"1080x1920", "540x960", "1536x2048", "600x800"}) {
        // The size is fixed when the run starts, so each one needs a harness of its own.
        test::Harness h({"--dev", "--size", size});
        h.frames(1);
        const eng::Vec2 screen = eng::screenSize();
        const float scale = eng::canvasScale();
        eng::Label& label = CounterLabel(h);
        // The rectangle is in canvas units; multiplying by the canvas scale turns it into screen
        // pixels, which is what the checks below compare.
        const eng::Rect band = label.node()->get<eng::RectTransform>()->canvasRect();
        EXPECT_NEAR(band.x * scale, 0, 1e-3) << size;
        EXPECT_NEAR(band.y * scale, 0, 1e-3) << size;
        EXPECT_NEAR(band.w * scale, screen.x, 0.01f) << size;
        EXPECT_NEAR(band.h * scale, screen.y * 0.02f, 0.01f) << size;
        // Integer division drops the fraction: a height of 1920 gives 38 pixels of font in a band
        // of 38.4, and 2048 gives 40 in a band of 40.96. The band itself keeps its fraction.
        const int pixels = static_cast<int>(screen.y) * 2 / 100;
        EXPECT_NEAR(label.fontSize * scale, static_cast<float>(pixels), 1e-3) << size;
        EXPECT_EQ(label.hAlign, eng::HAlign::Left) << size;
        EXPECT_EQ(label.vAlign, eng::VAlign::Top) << size;
        EXPECT_EQ(label.color, eng::Color::white()) << size;
    }
}

// A smaller size shows less of the world, so zooming in lowers this number.
float MainCameraSize(test::Harness& h) {
    return h.node("Main Camera").get<eng::Camera>()->orthographicSize;
}

// A profile past the tutorial, on level 2.
const char* const kPastTheTutorial =
    R"(DataPlayer="{\"IsFinishTutorial\":true,\"MaxLevelUnlockted\":2,\"LevelSelected\":2}")";

std::vector<std::string> Args(bool dev, bool pastTheTutorial) {
    std::vector<std::string> args;
    if (dev) args.push_back("--dev");
    // The flag and its value are two separate arguments. Without them the run starts on a fresh
    // profile, with the tutorial still to do.
    if (pastTheTutorial) args.insert(args.end(), {"--set-pref", kPastTheTutorial});
    return args;
}

// The profile must make no difference here: the tutorial holds back the board's own zoom on the
// play screen, not the developer's zoom on Home.
TEST(DeveloperZoom, AWheelTurnOrAPinchOnTheHomePageZoomsTheMainCameraInADevRunOnly) {
    for (const bool dev : {true, false})
        for (const bool past : {false, true}) {
            test::Harness h(Args(dev, past));
            h.wait(5.1);
            ASSERT_EQ(h.dump()["screen"], "home");
            const std::string run = std::string(dev ? "dev" : "plain") + (past ? ", past the tutorial" : "");
            const float before = MainCameraSize(h);
            h.run("wheel 1");
            EXPECT_FLOAT_EQ(MainCameraSize(h), dev ? before - 1 : before) << run;
            h.run("pinch -300");
            // The two inputs add up: the wheel took 1 off, and 300 pixels of closing fingers at a
            // hundredth a pixel add 3, which leaves the size 2 above where it began.
            EXPECT_FLOAT_EQ(MainCameraSize(h), dev ? before + 2 : before) << run;
        }
}

// A screen of one camera, with or without a zoom of its own, as a screen other than the board's.
std::function<void(app::Registry&)> BareScreen(bool ownZoom) {
    // Both lambdas capture ownZoom by copy, since the returned function runs after this call has
    // ended and a reference would dangle.
    return [ownZoom](app::Registry& registry) {
        app::installFirstScene(registry);
        registry.addScene("Bare", [ownZoom](eng::Node& scene) {
            eng::Node* view = scene.createChild("View");
            view->add<eng::Camera>()->orthographicSize = 20;
            if (ownZoom) view->add<CameraZoom>();
        });
        // Makes the run open on this scene, so the test needs no wait or click to reach it.
        registry.startWith("Bare");
    };
}

TEST(DeveloperZoom, TheMainCameraOfAScreenWithoutAZoomOfItsOwnZoomsInADevRunOnly) {
    for (const bool dev : {true, false})
        for (const bool own : {false, true}) {
            test::Harness h(dev ? std::vector<std::string>{"--dev"} : std::vector<std::string>{},
                            BareScreen(own));
            eng::Camera& camera = *h.node("View").get<eng::Camera>();
            // A camera that carries a CameraZoom is left alone by the developer's zoom, and on
            // this bare screen its own zoom does not move it either, so the size stays at 20.
            const bool zooms = dev && !own;
            const std::string run = std::string(dev ? "dev" : "plain") + (own ? ", its own zoom" : "");
            // From 20, two wheel turns take off 2 and 100 pixels of pinch take off 1, which gives
            // 17.
            h.run("wheel 2\npinch 100");
            EXPECT_FLOAT_EQ(camera.orthographicSize, zooms ? 17 : 20) << run;
            // Unlimited, this would reach 517; the developer's zoom stops at 100, a far wider
            // limit than the board's 8.
            h.run("wheel -500");
            EXPECT_FLOAT_EQ(camera.orthographicSize, zooms ? 100 : 20) << run << ": within its limits";
        }
}

// Both runs are --dev runs, so the developer's zoom is there and has to stand aside for the
// board's. If both acted, each input would count twice.
TEST(DeveloperZoom, OnThePlayScreenTheBoardsOwnZoomAloneMovesTheBoardCamera) {
    for (const bool past : {true, false}) {
        test::Harness h(Args(true, past));
        h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 2");
        ASSERT_EQ(h.dump()["screen"], "play");
        // The starting size is measured rather than written down, and the expectations are
        // relative to it.
        const float fitted = MainCameraSize(h);
        h.run("wheel 0.5");
        // Past the tutorial the board zooms once, within its limits; during it, not at all.
        EXPECT_NEAR(MainCameraSize(h), past ? fitted - 0.5f : fitted, 1e-4) << past;
        // Thirty turns would take the size far below zero; the board's zoom holds it at 4.
        h.run("wheel 30");
        EXPECT_FLOAT_EQ(MainCameraSize(h), past ? 4 : fitted) << past;
    }
}

}  // namespace
