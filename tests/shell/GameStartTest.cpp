// The program's own start: the first scene, then Home on top of it.
#include <gtest/gtest.h>

#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

// Returns a copy of the first source with that name. An unknown name gives a null Json, whose
// "state" is null too, so an equality check on it fails instead of throwing.
Json source(const Json& dump, const std::string& name) {
    for (const auto& s : dump["audio"]["sources"])
        if (s["name"] == name) return s;
    return {};
}

TEST(GameStart, LoadingForFiveSecondsThenTheHomePageThenPlayWithItsMusic) {
    test::Harness h;
    EXPECT_EQ(h.dump()["screen"], "loading");
    // The two waits bracket the change of screen: still loading at 5 s, home by 5.1 s. The other
    // tests wait 5.1 s for the same reason.
    h.wait(5);
    EXPECT_EQ(h.dump()["screen"], "loading");
    h.wait(0.1);
    Json d = h.dump();
    EXPECT_EQ(d["screen"], "home");
    EXPECT_EQ(d["profile"]["showadsTime"], 1);
    EXPECT_EQ(source(d, "adioBackground")["state"], "stopped");
    EXPECT_EQ(source(d, "adioMenu")["state"], "playing") << "the home page starts the menu music";

    h.run("click UICanvas/Home/btnPlay\nwait 0.5");
    d = h.dump();
    EXPECT_EQ(d["screen"], "play");
    EXPECT_EQ(source(d, "adioBackground")["state"], "playing");
    EXPECT_EQ(source(d, "adioMenu")["state"], "stopped");
    // Stops the test here because front() on an empty array is undefined.
    ASSERT_FALSE(d["audio"]["oneShots"].empty());
    EXPECT_EQ(d["audio"]["oneShots"].front(), "audio/audioSelect") << "the Play button's click";
}

TEST(GameStart, WithMusicMutedOpeningALevelLeavesTheInGameMusicSilent) {
    // The mute flags go in as a stored profile, so they already hold when the game starts.
    test::Harness h(
        {"--set-pref", R"(DataPlayer="{\"playerSetting\":{\"isMuteSound\":true,\"isMuteFx\":true}}")"});
    h.run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 0.5");
    const Json d = h.dump();
    EXPECT_EQ(d["screen"], "play");
    EXPECT_NE(source(d, "adioBackground")["state"], "playing");
    EXPECT_EQ(source(d, "adioMenu")["state"], "stopped");
    EXPECT_TRUE(d["audio"]["oneShots"].empty()) << "effects muted: not even the click";
}

TEST(GameStart, VietnameseOnAFreshDataFolderIsStoredInTheProfile) {
    test::Harness h({"--language", "Vietnamese"});
    h.run("wait 5.1\nquit");
    const Json d = h.dump();
    EXPECT_EQ(d["profile"]["languageCode"], "Vietnamese");
    EXPECT_EQ(d["prefs"]["SetupFirstTime"], 1);
    // The preference holds the profile as JSON text inside a string, so it is parsed a second
    // time. This checks what was stored, the earlier line what the running game holds.
    EXPECT_EQ(Json::parse(d["prefs"]["DataPlayer"].get<std::string>())["languageCode"], "Vietnamese");
}

TEST(GameStart, ThePlayScreensLoadingOverlaySpinsAndClosesWhenTheCloudLoginEnds) {
    test::Harness h;
    h.wait(5.1);
    eng::Node& overlay = h.node("UICanvas/obLoading");
    EXPECT_FALSE(overlay.activeSelf());
    UICanvas::Instance->ShowLoading(true);
    h.wait(0.5);
    // A quarter turn in half a second, with 3 degrees of room for a frame more or less.
    EXPECT_NEAR(h.node("UICanvas/obLoading/objRotate").localRotation(), 90, 3);
    GameEvent::Instance()->LoginPlayfabsFailed.raise();
    EXPECT_FALSE(overlay.activeSelf());
    // Shown again so that the second event has an open overlay to close; each outcome of the login
    // must close it alone.
    UICanvas::Instance->ShowLoading(true);
    GameEvent::Instance()->LoginPlayfabsAndGetUserSuccess.raise();
    EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
