// The canvas's flows as a player meets them: home, play, pause and back; the message box, the toast and
// the quit confirmation with their timings.
#include <gtest/gtest.h>

#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "profile/ControlPlayerUser.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// A player past the first level's tutorial.
const std::string kTutorialOver = R"(DataPlayer="{\"IsFinishTutorial\":true,\"MaxLevelUnlockted\":2}")";

Json Source(const Json& dump, const std::string& name) {
    for (const auto& s : dump["audio"]["sources"])
        if (s["name"] == name) return s;
    return {};
}

struct PanelFlow : testing::Test {
    test::Harness h{{"--set-pref", kTutorialOver}};
    void SetUp() override { h.wait(5.1); }
    Json Panels() { return h.dump()["panels"]; }
    UICanvas& Canvas() { return *UICanvas::Instance; }
    float BodyX(const std::string& panel) { return h.node("UICanvas/" + panel + "/Body").localPosition().x; }
};

TEST_F(PanelFlow, HomePlayPauseResumeAndHomeAgainWithTheBannerAndTheMusic) {
    h.click("UICanvas/Home/btnPlay");
    h.wait(1);
    Json d = h.dump();
    EXPECT_EQ(d["screen"], "play");
    EXPECT_TRUE(h.logged("AppLovinAdsManager: ShowBanner")) << "the board asks for the banner";
    EXPECT_EQ(Source(d, "adioBackground")["state"], "playing");

    h.key("escape");
    EXPECT_EQ(Panels(), Json::array({"GamePause"}));
    EXPECT_TRUE(h.dump()["game"]["isPauseRuntime"]);
    h.click("UICanvas/GamePause/Body/btnClose");
    EXPECT_EQ(Panels(), Json::array());
    EXPECT_FALSE(h.dump()["game"]["isPauseRuntime"]) << "the clock runs again";

    h.click("UICanvas/GamePlayUI/Hud/btnPause");
    EXPECT_EQ(Panels(), Json::array({"GamePause"})) << "the pause button opens the same panel";
    h.click("UICanvas/GamePause/Body/btnHome");
    d = h.dump();
    EXPECT_EQ(d["screen"], "home");
    EXPECT_EQ(d["panels"], Json::array());
    EXPECT_TRUE(h.logged("AppLovinAdsManager: HideBanner"));
    EXPECT_EQ(Source(d, "adioMenu")["state"], "playing") << "the menu music again";
    EXPECT_EQ(Source(d, "adioBackground")["state"], "stopped");
}

// The box's OnYes runs once the body has left the screen and before the box fades; the box hides after
// its fade. A second press while it leaves changes nothing.
TEST_F(PanelFlow, TheMessageBoxConfirmedByTheBackKeyRunsOnYesAfterTheBodyLeftBeforeTheFade) {
    auto* group = h.node("UICanvas/MessageInfor").get<eng::OpacityGroup>();
    int yes = 0;
    float xAtYes = 0, alphaAtYes = 0;
    Canvas().ShowMessage("Hello", [&] {
        ++yes;
        xAtYes = BodyX("MessageInfor");
        alphaAtYes = group->alpha;
    });
    h.wait(0.6);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(BodyX("MessageInfor"), 0);
    EXPECT_EQ(h.dump()["panelStates"]["MessageInfor"]["text"], "Hello");
    h.key("escape");
    h.wait(0.15);
    h.key("escape");
    EXPECT_EQ(yes, 0) << "the body is still leaving";
    h.wait(0.15);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(xAtYes, GameUtils::kOutToX);
    EXPECT_EQ(alphaAtYes, 1) << "not faded yet";
    EXPECT_EQ(Panels(), Json::array({"MessageInfor"})) << "fading";
    h.wait(0.35);
    EXPECT_EQ(Panels(), Json::array());
    EXPECT_EQ(yes, 1);
}

// A message shown by the OnYes of the one before stays up, with its own text and its own OnYes.
TEST_F(PanelFlow, AMessageShownByTheOnYesOfTheOneBeforeStaysUp) {
    int second = 0;
    Canvas().ShowMessage("First", [&] { Canvas().ShowMessage("Second", [&] { ++second; }); });
    h.wait(0.6);
    h.click("UICanvas/MessageInfor/Body/btnYes");
    h.wait(1.5);
    EXPECT_EQ(Panels(), Json::array({"MessageInfor"}));
    EXPECT_EQ(h.dump()["panelStates"]["MessageInfor"]["text"], "Second");
    EXPECT_EQ(BodyX("MessageInfor"), 0);
    h.click("UICanvas/MessageInfor/Body/btnYes");
    h.wait(0.6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Panels(), Json::array());
}

TEST_F(PanelFlow, ASecondToastWithinFourSecondsChangesTheTextAndTheFirstOnesLeavingStaysOnTime) {
    const auto shown = [&] { return h.node("UICanvas/ToastGame").activeInHierarchy(); };
    const auto text = [&] { return h.dump()["panelStates"]["ToastGame"]["text"]; };
    Canvas().ShowToast("One");
    h.wait(0.45);
    EXPECT_FALSE(shown()) << "ShowToast waits 0.5 s";
    h.wait(0.1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(text(), "One");
    h.wait(1.45);  // 2 s after the first
    Canvas().ShowToast("Two");
    h.wait(0.55);
    EXPECT_EQ(text(), "Two");
    h.wait(1.85);  // 4.4 s after the first
    EXPECT_TRUE(shown());
    h.wait(0.5);  // the first toast's leaving: 4 s after it showed, then 0.3 s down
    EXPECT_FALSE(shown());
    h.wait(2.5);  // past the second one's own leaving
    EXPECT_FALSE(shown());
    EXPECT_EQ(Panels(), Json::array());
}

// No starts the slide out; opening the panel again before it ends slides it back in, and the hide of the
// slide out never comes.
TEST_F(PanelFlow, AQuitConfirmationReopenedWhileSlidingOutSlidesInAgainAndStays) {
    h.key("escape");
    EXPECT_EQ(Panels(), Json::array({"QuitGame"}));
    h.wait(0.6);
    h.click("UICanvas/QuitGame/Body/btnNo");
    h.wait(0.1);
    Canvas().SHowQuitGame();
    EXPECT_EQ(BodyX("QuitGame"), GameUtils::kInFromX);
    h.wait(1);
    EXPECT_EQ(Panels(), Json::array({"QuitGame"}));
    EXPECT_EQ(BodyX("QuitGame"), 0);
    h.key("escape");
    h.wait(0.3);
    EXPECT_EQ(Panels(), Json::array()) << "the back key is its No";
}

TEST_F(PanelFlow, QuitLeavesTheApplicationAsClosingTheWindowDoesAndTheProfileIsSaved) {
    ControlPlayerUser::Instance->AddCoin(7);
    const int coins = ControlPlayerUser::Instance->player.coint;
    h.key("escape");
    h.click("UICanvas/QuitGame/Body/btnQuit");
    EXPECT_TRUE(h.driver().over());
    EXPECT_TRUE(h.logged("application quit"));
    EXPECT_EQ(Json::parse(h.engine().prefs->getString("DataPlayer"))["coint"], coins);
}

// The home page's name: "Your name" while it is empty, the player's name once the hub says it changed.
TEST_F(PanelFlow, AnEmptyNameShowsYourNameAndANewNameShowsAtOnce) {
    const auto name = [&] {
        return h.node("UICanvas/Home/rootParrent/TopBar/btnProfile/txtName").get<eng::Label>()->text;
    };
    EXPECT_EQ(name(), "Your name");
    ControlPlayerUser::Instance->player.PlayerName = "Lan";
    GameEvent::Instance()->OnPlayerNameChange.raise();
    EXPECT_EQ(name(), "Lan");
    ControlPlayerUser::Instance->player.PlayerName.clear();
    GameEvent::Instance()->ReloadAllUI.raise();
    EXPECT_EQ(name(), "Your name");
}

// The daily reward opens by itself at the start only for a player who has won level 1, and only when it
// was not claimed today (the harness's clock is 1 January: day 1).
TEST(DailyRewardAtStart, OpensOnceLevelOneIsWonAndARewardIsDue) {
    const struct {
        int maxLevel, lastClaim;
        bool opens;
    } kCases[] = {{1, 0, false}, {2, 0, true}, {2, 1, false}, {2, 365, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.maxLevel << ", claimed on day " << c.lastClaim);
        test::Harness run({"--set-pref",
                           "DataPlayer=\"{\\\"MaxLevelUnlockted\\\":" + std::to_string(c.maxLevel) + "}\"",
                           "--set-pref", "LastReceiveReward=" + std::to_string(c.lastClaim)});
        run.wait(5.1);
        EXPECT_EQ(run.dump()["panels"] == Json::array({"DaiyReward"}), c.opens);
    }
}

}  // namespace
