// The pause panel over a running level: its mutes, and the three ways out.
#include <gtest/gtest.h>

#include "board/LoadData.h"
#include "platform/scene/Node.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPanel = "UICanvas/GamePause";

// Finds a sound source by name in a dump, taking the first match.
Json Source(const Json& dump, const std::string& name) {
    for (const auto& s : dump["audio"]["sources"])
        if (s["name"] == name) return s;
    // A null value: reading ["state"] from it gives null again, so an EXPECT_EQ with a state name
    // fails instead of throwing.
    return {};
}

// A player past the tutorial, so the pause panel can open, with the given sound settings.
std::vector<std::string> Player(const std::string& setting = "{}") {
    // The setting lands inside a quoted preference string, so its own quotes must arrive already
    // escaped: {\"isMuteSound\":true} ends the value as
    // \"playerSetting\":{\"isMuteSound\":true}}".
    return {
        "--set-pref",
        R"(DataPlayer="{\"IsFinishTutorial\":true,\"MaxLevelUnlockted\":3,\"LevelSelected\":3,\"playerSetting\":)" +
            setting + "}\""};
}

// There is no SetUp: h is null until a test calls Start, which the other helpers rely on. Dump
// takes a new snapshot on each call, so a Json kept from before a click does not show its effect.
struct Pause : testing::Test {
    std::unique_ptr<test::Harness> h;
    void Start(const std::string& setting = "{}") {
        // Assigning the new harness alone would build it while the old one still lives.
        h.reset();  // one engine at a time
        h = std::make_unique<test::Harness>(Player(setting));
        h->run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 1");
        UICanvas::Instance->ShowGamePause();
    }
    Json Dump() { return h->dump(); }
    bool Shown() { return h->node(kPanel).activeSelf(); }
    bool Paused() { return Dump()["game"]["isPauseRuntime"].get<bool>(); }
};

TEST_F(Pause, WithMusicMutedTheLevelsMusicIsPausedAndUnmutingInThePausePanelStartsIt) {
    // isMuteSound is the music's mute, the flag btnMuteMusic flips; the effects have their own,
    // isMuteFx.
    Start(R"({\"isMuteSound\":true})");
    ASSERT_TRUE(Shown());
    EXPECT_NE(Source(Dump(), "adioBackground")["state"], "playing");
    h->click(std::string(kPanel) + "/Body/Music/btnMuteMusic");
    EXPECT_TRUE(h->logged("mte mssic"));
    EXPECT_FALSE(Dump()["profile"]["playerSetting"]["isMuteSound"]);
    EXPECT_EQ(Source(Dump(), "adioBackground")["state"], "playing");
    // Unmuting over a level starts the in-game source and must leave the menu's alone.
    EXPECT_EQ(Source(Dump(), "adioMenu")["state"], "stopped");
    h->click(std::string(kPanel) + "/Body/Music/btnMuteMusic");
    EXPECT_EQ(Source(Dump(), "adioBackground")["state"], "paused") << "muted again: paused where it stood";
}

TEST_F(Pause, TheEffectsMuteGivesNoClickEitherWay) {
    Start();
    // A baseline, because the click on Play may already have left one-shots in the list.
    const std::size_t clicks = Dump()["audio"]["oneShots"].size();
    h->click(std::string(kPanel) + "/Body/Sound/btnMuteFx");
    EXPECT_TRUE(Dump()["profile"]["playerSetting"]["isMuteFx"]);
    h->click(std::string(kPanel) + "/Body/Sound/btnMuteFx");
    EXPECT_FALSE(Dump()["profile"]["playerSetting"]["isMuteFx"]);
    EXPECT_EQ(Dump()["audio"]["oneShots"].size(), clicks);
}

// Continue and the back key hide the panel in the same frame, with no slide, and the clock runs again.
TEST_F(Pause, ContinueAndTheBackKeyHideAtOnceAndResume) {
    for (const char* how : {"button", "back key"}) {
        SCOPED_TRACE(how);
        Start();
        ASSERT_TRUE(Paused());
        EXPECT_EQ(Dump()["panels"], Json::array({"GamePause"}));
        // Read while paused, so the strict comparison after a second's wait holds only if time
        // counts again.
        const float clock = LoadData::Instance->currentPlaytime;
        if (std::string(how) == "button")
            h->click(std::string(kPanel) + "/Body/btnClose");
        else
            h->key("escape");
        // Checked with no wait in between; a slide out would still have the panel active here.
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Dump()["panels"], Json::array());
        h->wait(1);
        EXPECT_GT(LoadData::Instance->currentPlaytime, clock) << "the clock runs";
    }
}

TEST_F(Pause, ReplayStartsTheLevelAgainAndHomeLeavesThePlayScreen) {
    Start();
    const int generation = LoadData::Instance->gameGeneration;
    h->click(std::string(kPanel) + "/Body/btnReplay");
    EXPECT_FALSE(Shown());
    // Exactly one more than before the click: a replay that started the level twice would fail.
    EXPECT_EQ(LoadData::Instance->gameGeneration, generation + 1);
    EXPECT_EQ(Dump()["screen"], "play");
    h->wait(1);
    EXPECT_FALSE(Paused());

    // The second half goes on in the replayed level, so Home is tested after a restart too.
    UICanvas::Instance->ShowGamePause();
    h->click(std::string(kPanel) + "/Body/btnHome");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Dump()["screen"], "home");
    EXPECT_EQ(Source(Dump(), "adioMenu")["state"], "playing");
}

}  // namespace
