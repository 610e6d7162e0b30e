// The settings panel: sound, language and reminders, through the running game.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "shell/UICanvas.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/PanelChain.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// Ends with a slash, so Path can append a name directly: "Sound/Slider" becomes
// UICanvas/GameSetting/Body/Sound/Slider.
constexpr const char* kBody = "UICanvas/GameSetting/Body/";

std::string Path(const std::string& rest) {
    return kBody + rest;
}

// Gives null for an unknown name, which makes a check for an expected state or volume fail.
Json Source(const Json& dump, const std::string& name) {
    for (const auto& s : dump["audio"]["sources"])
        if (s["name"] == name) return s;
    return {};
}

// Collects the parameters of each event with this name, in the order of the dump.
Json Events(const Json& dump, const std::string& name) {
    // Starts as an array and not as null, so that "no such event" compares equal to Json::array().
    Json found = Json::array();
    for (const auto& e : dump["analytics"])
        if (e["name"] == name) found.push_back(e["params"]);
    return found;
}

// Each test calls Start, which replaces the whole run and opens the panel from the home page. Dump
// and State show what the game reports, while Setting reaches into the live profile, so a test can
// compare the two.
struct Settings : testing::Test {
    std::unique_ptr<test::Harness> h;

    void Start(std::vector<std::string> args = {}) {
        h.reset();  // one engine at a time
        h = std::make_unique<test::Harness>(std::move(args));
        h->wait(5.1);
        UICanvas::Instance->OnSettingClick();
        h->wait(0.6);  // the slide in
    }
    Json Dump() { return h->dump(); }
    Json State() { return Dump()["panelStates"]["GameSetting"]; }
    // Fetched through Instance on each call, because Start replaces the running game; do not keep
    // the reference across a Start.
    PlayerSetting& Setting() { return ControlPlayerUser::Instance->player.playerSetting; }
    // Counts all one-shot sounds so far, not just this panel's, so tests compare it with an
    // earlier count.
    std::size_t Clicks() { return Dump()["audio"]["oneShots"].size(); }
};

// The click comes before the change, so it sounds only when effects were on: muting clicks, un-muting
// does not.
TEST_F(Settings, TheEffectsMuteClicksOnlyWhenEffectsWereOn) {
    for (const bool mutedBefore : {false, true}) {
        SCOPED_TRACE(mutedBefore ? "muted before" : "effects on before");
        // The two raw strings close around the flag: for false the value is
        // {\"playerSetting\":{\"isMuteFx\":false}}.
        Start({"--set-pref", std::string(R"(DataPlayer="{\"playerSetting\":{\"isMuteFx\":)") +
                                 (mutedBefore ? "true" : "false") + R"(}}")"});
        const std::size_t before = Clicks();
        h->click(Path("Sound/btnMuteFx"));
        // With effects on, the count rises by one although the same click mutes them; when they
        // were muted it stays as it was.
        EXPECT_EQ(Clicks(), before + (mutedBefore ? 0 : 1));
        EXPECT_EQ(Setting().isMuteFx, !mutedBefore);
        // This note is expected just in the muted case, where the click sound was held back.
        EXPECT_EQ(h->engine().log.contains("bị mute object"), mutedBefore);
    }
}

TEST_F(Settings, TheMusicMuteOnTheHomePagePausesTheMenuMusicAndUnmutingPlaysItAgain) {
    Start();
    // Makes sure the music was running, or the pause below would prove nothing.
    ASSERT_EQ(Source(Dump(), "adioMenu")["state"], "playing");
    h->click(Path("Music/btnMuteMusic"));
    EXPECT_TRUE(Setting().isMuteSound);
    // Paused and not stopped, unlike the in-game music, which is stopped on the home page.
    EXPECT_EQ(Source(Dump(), "adioMenu")["state"], "paused");
    h->click(Path("Music/btnMuteMusic"));
    EXPECT_EQ(Source(Dump(), "adioMenu")["state"], "playing");
    // Unmuting here must bring back the menu's music without starting the level's.
    EXPECT_EQ(Source(Dump(), "adioBackground")["state"], "stopped");
}

// A slider changes the stored volume and its own source only: the menu music keeps its authored volume.
TEST_F(Settings, TheSlidersSetTheEffectsAndTheInGameMusicVolumes) {
    Start();
    // Read before the sliders move, to compare with afterwards.
    const double menu = Source(Dump(), "adioMenu")["volume"];
    // Two script commands, one per line. The values differ from each other, so crossed sliders
    // would show.
    h->run(std::string("slider ") + Path("Sound/Slider") + " 0.2\nslider " + Path("Music/Slider") + " 0.9");
    const Json d = Dump();
    EXPECT_FLOAT_EQ(Setting().fxVolume, 0.2f);
    EXPECT_FLOAT_EQ(Setting().soundMusicVolum, 0.9f);
    // The tolerance covers float rounding: 0.2f read as a double is about 0.200000003.
    EXPECT_NEAR(Source(d, "audioFx")["volume"].get<double>(), 0.2, 1e-6);
    EXPECT_NEAR(Source(d, "adioBackground")["volume"].get<double>(), 0.9, 1e-6);
    EXPECT_EQ(Source(d, "adioMenu")["volume"], menu);
    // The second effects source stays at its own constant volume and does not follow the effects
    // slider.
    EXPECT_NEAR(Source(d, "audioFx1")["volume"].get<double>(), AudioManager::kCoinVolume, 1e-6);
}

// The arrows wrap at both ends of the thirteen languages and send no event; the drop-down sends its event
// and leaves the arrows' index and name as they were.
TEST_F(Settings, TheLanguageArrowsWrapAndTheDropDownChoiceIsSentToAnalytics) {
    Start();
    EXPECT_EQ(State()["idDropDown"], 0);
    EXPECT_EQ(State()["txtLanguage"], "English");

    // The indexes run from 0 to 12, so one step back from 0 lands on 12.
    h->click(Path("Language/btnPrevious"));
    EXPECT_TRUE(h->logged("on pre laneg"));
    EXPECT_EQ(State()["idDropDown"], 12);
    EXPECT_EQ(State()["txtLanguage"], "Svenska");
    EXPECT_EQ(Dump()["profile"]["languageCode"], "Swedish");
    EXPECT_EQ(h->node(Path("Headline")).get<eng::Label>()->text, "Inställningar") << "the labels follow";

    // From 12 the next step wraps to 0, which undoes the step before.
    h->click(Path("Language/btnNext"));
    EXPECT_TRUE(h->logged("on next laneg"));
    EXPECT_EQ(State()["idDropDown"], 0);
    EXPECT_EQ(Dump()["profile"]["languageCode"], "English");
    // Still empty although the arrows have changed the language twice.
    EXPECT_EQ(Events(Dump(), "current_select_language"), Json::array());

    // Index 3 selects German. The profile follows, but the arrows' index stays 0, so idDropDown
    // does not tell which language is in use after a drop-down choice.
    h->run(std::string("dropdown ") + Path("dropLanguage") + " 3");
    EXPECT_EQ(Dump()["profile"]["languageCode"], "German");
    EXPECT_EQ(Events(Dump(), "current_select_language"), Json::parse(R"([{"languageID":"German"}])"));
    EXPECT_EQ(State()["idDropDown"], 0);
    EXPECT_EQ(State()["txtLanguage"], "English");
}

TEST_F(Settings, TheRemindersSwitchCancelsOrSchedulesAndSendsItsStage) {
    Start();
    EXPECT_TRUE(State()["notiOn"]);
    h->click(Path("Notification/btnNotification"));
    EXPECT_FALSE(Setting().isNoti);
    EXPECT_FALSE(State()["notiOn"]);
    EXPECT_TRUE(h->node(Path("Notification/btnNotification/notiOff")).activeSelf());
    EXPECT_TRUE(h->logged("CancelAllNotifications"));
    // The stage is sent as a string: "0" for off and "1" for on.
    EXPECT_EQ(Events(Dump(), "current_notification_stage"), Json::parse(R"([{"stage":"0"}])"));

    h->click(Path("Notification/btnNotification"));
    EXPECT_TRUE(Setting().isNoti);
    EXPECT_TRUE(State()["notiOn"]);
    EXPECT_FALSE(Dump()["notifications"]["scheduled"].empty()) << "scheduled at once";
    // The dump keeps earlier events, so the first switch is listed before the second.
    EXPECT_EQ(Events(Dump(), "current_notification_stage"), Json::parse(R"([{"stage":"0"},{"stage":"1"}])"));
}

TEST_F(Settings, CloseSlidesOutThenHidesAndTheBackKeyClosesToo) {
    Start();
    EXPECT_EQ(Dump()["panels"], Json::array({"GameSetting"}));
    h->click(Path("btnClose"));
    h->click(Path("btnClose"));  // a second press during the slide is ignored
    EXPECT_TRUE(h->node("UICanvas/GameSetting").activeSelf()) << "still sliding";
    h->wait(0.3);
    // The hide comes at the end of the slide, so the panel must be gone after this wait.
    EXPECT_FALSE(h->node("UICanvas/GameSetting").activeSelf());
    EXPECT_EQ(Dump()["panels"], Json::array());

    // A second opening tries the back key, and also shows that the panel can open again after a
    // close.
    UICanvas::Instance->OnSettingClick();
    h->wait(0.6);
    h->key("escape");
    h->wait(0.3);
    EXPECT_FALSE(h->node("UICanvas/GameSetting").activeSelf());
    // Looks at the whole chain, so a handler left behind by either opening would fail it.
    EXPECT_TRUE(PanelChain::OnBackClick.empty()) << "the back handler left with the panel";
}

}  // namespace
