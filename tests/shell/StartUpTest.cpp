/*
 * Starts the game through the test harness, moves its time forward by set amounts, and checks what
 * start-up leaves in the scene tree, the profile, the preferences, the log and the audio dump. The
 * fixture's helpers build a harness and answer which screen is up by looking for a node of that
 * screen. Live state is read from the managers' static instances, which belong to the running
 * game, so a harness has to be started first. Saved state is read back from the preferences, after
 * a quit or a move to the background.
 */
#include <gtest/gtest.h>

#include "app/Install.h"
#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "shell/ObLoading.h"
#include "shell/kit/AudioManager.h"
#include "support/Harness.h"

namespace {

// The first scene as the game installs it, and a stand-in "Home" that shows when it was loaded.
void plug(app::Registry& r) {
    app::installFirstScene(r);
    // The marker node is what home() looks for, so Home counts as loaded once this builder has
    // run.
    r.addScene("Home", [](eng::Node& scene) { scene.createChild("HomeMarker"); });
}

struct StartUp : testing::Test {
    static std::unique_ptr<test::Harness> start(std::vector<std::string> args = {}) {
        // Each call builds a new harness. Tests that need a store shared between harnesses pass
        // the same --data-dir.
        return std::make_unique<test::Harness>(std::move(args), plug);
    }
    static bool loading(test::Harness& h) { return h.engine().scenes.find("LoadingCanvas") != nullptr; }
    static bool home(test::Harness& h) { return h.engine().scenes.find("HomeMarker") != nullptr; }
    // Parses the saved profile rather than the one in memory, so a change shows here only after a
    // save.
    static PlayerUser stored(test::Harness& h) {
        return eng::readJson<PlayerUser>(h.engine().prefs->getString("DataPlayer"));
    }
    // The current language is kept as an index into Languages; at() throws if it is out of range
    // instead of reading past the end.
    static std::string current() { return MultiLang::Languages.at(MultiLang::IdLanguageCurrent).Code; }
};

TEST_F(StartUp, AFreshStartShowsTheLoadingScreenForFiveSecondsThenHome) {
    auto h = start();
    EXPECT_TRUE(loading(*h));
    // The waits add up to bracket each moment: 3.9 and 4.1 s lie around the count at 4 s, then 5.0
    // and 5.1 s around the change to Home.
    h->wait(3.9);
    EXPECT_EQ(ControlPlayerUser::Instance->player.showadsTime, 0);
    h->wait(0.2);
    EXPECT_EQ(ControlPlayerUser::Instance->player.showadsTime, 1) << "counted 4 s in";
    h->wait(0.9);
    EXPECT_TRUE(loading(*h)) << "still loading at 5 s";
    EXPECT_FALSE(home(*h));
    h->wait(0.1);
    EXPECT_TRUE(home(*h));
    EXPECT_FALSE(loading(*h)) << "the loading screen goes as Home is loaded";
    EXPECT_NE(h->engine().scenes.find("AudioManager"), nullptr) << "the managers stay";
    EXPECT_NE(h->engine().scenes.find("ControlPlayerUser"), nullptr);
    h->wait(10);
    EXPECT_EQ(ControlPlayerUser::Instance->player.showadsTime, 1) << "once per start";
}

TEST_F(StartUp, TheManagersComeUpInOrderSoundAndResourcesBeforeTheProfileOwner) {
    auto h = start();
    std::vector<std::string> kept;
    for (const auto& n : h->engine().scenes.keptScene()->children()) kept.push_back(n->name());
    // Stops the test here when there are fewer than three children, since begin() + 3 below would
    // run past the end.
    ASSERT_GE(kept.size(), 3u);
    // Only the first three are compared, so further kept nodes may follow them.
    EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.begin() + 3),
              (std::vector<std::string>{"AudioManager", "ResourceHelper", "ControlPlayerUser"}));
}

TEST_F(StartUp, EachStartIsCountedInTheStoredProfile) {
    auto h = start();
    // Six seconds is past the 4 s mark at which the start is counted.
    h->wait(6);
    h->driver().quit();
    EXPECT_EQ(stored(*h).showadsTime, 1);
    h->restart();
    h->wait(6);
    // The restarted game loads the saved 1 and adds its own start, giving 2.
    EXPECT_EQ(ControlPlayerUser::Instance->player.showadsTime, 2);
    h->driver().background();
    EXPECT_EQ(stored(*h).showadsTime, 2);
}

TEST_F(StartUp, TheFirstStartTakesTheDeviceLanguageAndLaterStartsKeepIt) {
    // Declared outside the harness scopes so that the directory, and the store in it, lasts
    // through all three starts.
    test::TempDir data;
    const std::vector<std::string> where = {"--data-dir", data.path().string()};
    auto with = [&](const std::string& language) {
        // Works on a copy, so each call adds its language to the two directory arguments alone.
        auto args = where;
        args.insert(args.end(), {"--language", language});
        return args;
    };
    {
        auto h = start(with("Vietnamese"));
        EXPECT_EQ(current(), "Vietnamese");
        // The default of -1 tells a missing key apart from a stored 1.
        EXPECT_EQ(h->engine().prefs->getInt("SetupFirstTime", -1), 1);
        EXPECT_EQ(ControlPlayerUser::Instance->player.languageCode, "Vietnamese");
        EXPECT_EQ(h->node("LoadingCanvas/Safe/txtLoading").get<eng::Label>()->text, "Đang tải...");
        h->driver().quit();
        EXPECT_EQ(stored(*h).languageCode, "Vietnamese");
    }
    // Both devices differ from the stored choice, so taking the device language again would show
    // in either pass.
    for (const char* device : {"French", "English"}) {
        SCOPED_TRACE(device);
        auto h = start(with(device));
        EXPECT_EQ(current(), "Vietnamese");
        EXPECT_EQ(h->node("LoadingCanvas/Safe/txtTip").get<eng::Label>()->text,
                  "Ghép ba ô giống nhau để dọn sạch bàn chơi");
    }
}

TEST_F(StartUp, ADeviceLanguageTheFileLacksFallsBackToTheFirstLanguage) {
    auto h = start({"--language", "Arabic"});
    EXPECT_EQ(current(), "English");
    EXPECT_EQ(ControlPlayerUser::Instance->player.languageCode, "English");
    EXPECT_EQ(h->engine().prefs->getInt("SetupFirstTime", -1), 1);
    EXPECT_EQ(h->node("LoadingCanvas/Safe/txtLoading").get<eng::Label>()->text, "Loading...");
}

TEST_F(StartUp, TheCalendarGuardsLogTheLanguageAndMakeOnlyTheirOwnCalendar) {
    struct Case {
        const char* language;
        const char* code;
        bool arabic, thai;
    };
    // Arabic has no game text and falls back to English, yet "ar" is expected here: the logged
    // code follows the device language, not the language the game shows.
    for (const Case& c : {Case{"English", "en", false, false}, Case{"Arabic", "ar", true, false},
                          Case{"Thai", "th", false, true}}) {
        SCOPED_TRACE(c.language);
        auto h = start({"--language", c.language});
        h->frames(1);
        const auto& lines = h->engine().log.lines();
        // Whole lines are compared, so a line with another code or extra text does not count
        // towards the two.
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             std::string("[info] [CurrentCulture.strTwoLetterISOLanguage] ") + c.code),
                  2);
        EXPECT_EQ(h->logged("UmAlQuraCalendar ready"), c.arabic);
        EXPECT_EQ(h->logged("ThaiBuddhistCalendar ready"), c.thai);
    }
}

TEST_F(StartUp, TheSpinnerTurnsHalfATurnASecond) {
    auto h = start();
    // The reference is used up to 3.5 s in, before the loading screen goes at about 5 s.
    eng::Node& spinner = h->node("LoadingCanvas/Safe/objRotate");
    h->wait(2.5);
    // Half a turn a second is 180 degrees, so 2.5 s gives 450 and one second more gives 630. The
    // angle is expected to keep growing past 360 rather than wrap.
    EXPECT_NEAR(spinner.localRotation(), 450, 3.5);  // within a frame of the turn
    h->wait(1);
    EXPECT_NEAR(spinner.localRotation(), 630, 3.5);
}

TEST_F(StartUp, TheLoadingOverlayClosesOnceWhenTheCloudLoginEndsEitherWay) {
    auto h = start();
    h->frames(1);
    eng::Node& page = h->node("LoadingCanvas");
    GameEvent* hub = GameEvent::Instance();
    EXPECT_EQ(hub->LoginPlayfabsFailed.size(), 1u);
    hub->LoginPlayfabsFailed.raise();
    // No frame runs between the raise and this check, so the handler has to hide the page within
    // the raise itself.
    EXPECT_FALSE(page.activeSelf());

    // Hiding and showing the page is where a second handler could be added; the size check below
    // expects still one.
    page.setActive(true);
    h->frames(1);
    EXPECT_EQ(hub->LoginPlayfabsAndGetUserSuccess.size(), 1u) << "showing it again adds no handler";
    hub->LoginPlayfabsAndGetUserSuccess.raise();
    EXPECT_FALSE(page.activeSelf());

    // The page reference is not used after this wait, because its node goes when Home is loaded.
    h->wait(6);  // the page is gone: its handlers do nothing
    hub->LoginPlayfabsFailed.raise();
    hub->LoginPlayfabsAndGetUserSuccess.raise();
    EXPECT_TRUE(home(*h));
}

TEST(LoadingOverlay, ClosesOnALoginThatEndsInTheFrameItOpens) {
    test::Harness h;
    h.wait(6);
    eng::Node& overlay = h.node("UICanvas/obLoading");
    overlay.setActive(true);
    GameEvent::Instance()->LoginPlayfabsFailed.raise();  // before the overlay's first update
    EXPECT_FALSE(overlay.activeSelf());
}

TEST_F(StartUp, WithoutAHomeSceneTheLoadIsLoggedAndTheLoadingScreenStillGoes) {
    // Passes only the first scene's installer in place of plug, so no scene is registered under
    // the name Home.
    test::Harness h({}, app::installFirstScene);
    h.wait(5.1);
    EXPECT_TRUE(h.logged("no scene named Home"));
    EXPECT_FALSE(loading(h));
}

}  // namespace

// The sound state as the dump shows it, by source name.
nlohmann::ordered_json source(const nlohmann::ordered_json& dump, const std::string& name) {
    for (const auto& s : dump["audio"]["sources"])
        if (s["name"] == name) return s;
    // An unknown name gives a null value, whose fields compare unequal to the expected volumes and
    // states, so the check fails.
    return {};
}

TEST_F(StartUp, TheDumpShowsTheSoundState) {
    // Puts a profile in the preferences before the game starts, with different effect and music
    // volumes so that a mix-up of the two would show.
    auto h = start(
        {"--set-pref", R"(DataPlayer="{\"playerSetting\":{\"fxVolume\":0.3,\"soundMusicVolum\":0.8}}")"});
    auto d = h->dump();
    std::vector<std::string> names;
    for (const auto& s : d["audio"]["sources"]) names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"adioBackground", "adioMenu", "audioFx", "audioFx1",
                                               "audioFx2", "audioFx3", "audioFx4"}));
    EXPECT_EQ(source(d, "audioFx")["volume"], 0.3) << "the stored volumes, applied at start-up";
    EXPECT_EQ(source(d, "adioBackground")["volume"], 0.8);
    EXPECT_EQ(source(d, "adioMenu")["state"], "stopped") << "the loading screen plays no music";

    AudioManager* am = AudioManager::Instance;
    am->PlayMenuSoundStopMusic();
    d = h->dump();
    EXPECT_EQ(source(d, "adioMenu")["state"], "playing");
    EXPECT_EQ(source(d, "adioBackground")["state"], "stopped");
    am->StopMenuSoundPlayMusic();
    d = h->dump();
    EXPECT_EQ(source(d, "adioMenu")["state"], "stopped");
    EXPECT_EQ(source(d, "adioBackground")["state"], "playing");

    // Six plays meet five effect sources, and the dump is expected to list five one-shots. The two
    // calls made after muting must add nothing, so neither a further money sound nor the win sound
    // may appear.
    for (int i = 0; i < 6; ++i) am->PlayMoney();
    ControlPlayerUser::Instance->player.playerSetting.isMuteFx = true;
    am->PlayMoney();
    am->PlaySoundWin();
    d = h->dump();
    EXPECT_EQ(d["audio"]["oneShots"], nlohmann::ordered_json(std::vector<std::string>(5, "audio/money")));
    for (const char* s : {"audioFx", "audioFx1", "audioFx2", "audioFx3", "audioFx4"})
        EXPECT_EQ(source(d, s)["state"], "playing") << s;
}
