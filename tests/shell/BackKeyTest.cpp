// The back key: the shown panels' handlers when any panel is shown, and nothing else; otherwise, once the
// tutorial is over, the pause panel on the play screen and the quit confirmation on the home page.
#include <gtest/gtest.h>

#include "profile/ControlPlayerUser.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPlay = "UICanvas/Home/btnPlay";

struct BackKey : testing::Test {
    test::Harness h;
    void SetUp() override { h.wait(5.1); }
    Json Panels() { return h.dump()["panels"]; }
    bool Paused() { return h.dump()["game"]["isPauseRuntime"].get<bool>(); }
};

TEST(BackKeyAlone, WithNothingShownItPausesThePlayScreenOrAsksToQuitOnceTheTutorialIsOver) {
    const struct {
        bool tutorialOver, onPlayScreen;
        Json panels;
    } kCases[] = {
        {false, false, Json::array()},
        {false, true, Json::array({"Tutorial"})},  // a new player's level 1 shows its tutorial
        {true, true, Json::array({"GamePause"})},
        {true, false, Json::array({"QuitGame"})},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "tutorial over " << c.tutorialOver << ", play " << c.onPlayScreen);
        test::Harness run;
        run.wait(5.1);
        ControlPlayerUser::Instance->player.IsFinishTutorial = c.tutorialOver;
        if (c.onPlayScreen) run.click(kPlay);
        run.wait(1);
        run.key("escape");
        EXPECT_EQ(run.dump()["panels"], c.panels);
        EXPECT_EQ(run.dump()["screen"], c.onPlayScreen ? "play" : "home");
        if (c.onPlayScreen) {
            EXPECT_EQ(run.dump()["game"]["isPauseRuntime"], c.tutorialOver);
        }
    }
}

// All handlers run on one press: the lose panel under the message box checks for the box and leaves the
// press to it; with the box gone the next press is the lose panel's own (home).
TEST_F(BackKey, TheMessageBoxOverAPanelTakesThePressAndLeavesThePanelOpen) {
    ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    h.click(kPlay);
    h.wait(1);
    UICanvas::Instance->ShowGameLoose({}, {}, {}, 0);
    int yes = 0;
    UICanvas::Instance->ShowMessage("Hello", [&] { ++yes; });
    EXPECT_EQ(Panels(), Json::array({"GameLoose", "MessageInfor"}));
    EXPECT_EQ(h.dump()["panelStates"]["MessageInfor"]["text"], "Hello");
    h.key("escape");
    h.wait(1);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(Panels(), Json::array({"GameLoose"}));
    EXPECT_EQ(h.dump()["screen"], "play");
    h.key("escape");
    h.wait(0.3);
    EXPECT_EQ(Panels(), Json::array());
    EXPECT_EQ(h.dump()["screen"], "home");
}

}  // namespace
