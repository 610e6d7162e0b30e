// Every outside service failing in every way its section of the services file can ask for, one table per
// service, each row a whole headless run: the game stays responsive (the screen that asked can be left, a
// level opens and takes a tap), nothing is granted twice, nothing the player holds is lost, and an answer
// that comes after its screen is gone does nothing harmful.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ServicesHarness.h"
#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/services/HouseAds.h"
#include "platform/services/LocalAnalytics.h"
#include "profile/ControlPlayerUser.h"
#include "services/FaceBookScripts.h"
#include "shell/UICanvas.h"

namespace {

using namespace servicestest;

constexpr double kStartUp = 5.1;
constexpr const char* kSettingsButton = "UICanvas/Home/rootParrent/homeUI/btnSetting";
constexpr const char* kLogin = "UICanvas/GameSetting/Body/objFBLogin";
constexpr const char* kClaim = "UICanvas/ShowReward/Body/root/Bottom/btnClaim";

// A player four levels in, with coins, boosters and results that a fault must never take away.
const std::string kProfile =
    R"({"IsFinishTutorial":true,"MaxLevelUnlockted":5,"LevelSelected":5,"coint":240,"hintCount":2,)"
    R"("shufflecount":1,"undoCount":3,"listResult":[{"mapID":1,"star":3},{"mapID":2,"star":2},)"
    R"({"mapID":3,"star":1},{"mapID":4,"star":3}]})";

// What the player holds, as a profile text holds it.
struct Holdings {
    int coins = 0, hints = 0, shuffles = 0, undos = 0, maxLevel = 0;
    Json results;
    bool operator==(const Holdings&) const = default;
};

Holdings Held(const Json& profile) {
    Holdings h;
    h.coins = profile["coint"];
    h.hints = profile["hintCount"];
    h.shuffles = profile["shufflecount"];
    h.undos = profile["undoCount"];
    h.maxLevel = profile["MaxLevelUnlockted"];
    h.results = profile["listResult"];
    return h;
}

// What the player holds in memory, and in the store once a save has run.
Holdings InMemory(test::Harness& run) {
    return Held(run.dump()["profile"]);
}
Holdings Stored(test::Harness& run) {
    return Held(Json::parse(StoredProfile(run)));
}

void PrintTo(const Holdings& h, std::ostream* os) {
    *os << "coins " << h.coins << ", boosters " << h.hints << "/" << h.shuffles << "/" << h.undos
        << ", level " << h.maxLevel << ", results " << h.results.dump();
}

std::vector<std::string> Args(std::vector<std::string> more = {}) {
    std::vector<std::string> args = WithProfile(kProfile);
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::size_t Count(test::Harness& run, std::string_view text) {
    const auto& lines = run.engine().log.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [text](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

bool Shown(test::Harness& run, const std::string& path) {
    const eng::Node* node = run.engine().scenes.find(path);
    return node && node->activeInHierarchy();
}

// The game answers the player on the next screen: the home page opens the selected level, and a free card
// tapped goes into the tank. Game time runs.
void PlaysOn(ServicesRun& run) {
    ASSERT_EQ(run->dump()["screen"], "home");
    run->click("UICanvas/Home/btnPlay");
    run->wait(1);
    const double time = run.time();
    const Json game = run->dump()["game"];
    ASSERT_EQ(run->dump()["screen"], "play");
    const Json* free = nullptr;
    for (const Json& card : game["listCard"])
        if (card["canClick"] == true && card["isRemoved"] == false) free = &card;
    ASSERT_NE(free, nullptr) << "a card to tap";
    const int id = (*free)["uniqueId"];
    run->run("tapcard " + std::to_string(id));
    run->wait(0.5);
    const Json tank = run->dump()["game"]["collectionTank"]["listSeleted"];
    EXPECT_NE(std::find(tank.begin(), tank.end(), Json(id)), tank.end()) << "the tapped card is in the tank";
    EXPECT_GT(run.time(), time) << "game time runs";
}

// Advertising. The player asks for a rewarded advertisement from the home page (a hundred coins, through the
// reward popup), watches it to its end when one shows and claims what it pays, then plays a level while any
// late or repeated notification comes in.
TEST(AdvertisingFaults, TheGameGoesOnAndARewardPaysAtMostOnce) {
    struct Case {
        const char* fault;
        Json advertising;
        bool shows;     // a card comes up
        int notLoaded;  // the request is told at once that none is ready
    };
    const Case cases[] = {
        {"never initialised: no SDK key", Json::object(), false, 1},
        {"initialising takes a day", Advertising({{"initialiseSeconds", 86400}}), false, 1},
        {"every load fails", Advertising({{"fill", 0}}), false, 1},
        {"a load takes a day", Advertising({{"loadSeconds", 86400}}), false, 1},
        {"the display fails", Advertising({{"failFirstDisplays", 1}}), false, 0},
        {"every notification twice", Advertising({{"answerTwice", true}}), true, 0},
        {"every notification twice, the repeat on the play screen",
         Advertising({{"answerTwice", true}, {"secondAnswerSeconds", 20}}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServicesRun run(Json{{"advertising", c.advertising}}, Args());
        run->wait(kStartUp);
        const Holdings before = InMemory(*run);
        int collected = 0, notLoaded = 0;
        UICanvas::Instance->WatchVideo([&] { ++collected; }, [&] { ++notLoaded; });
        run->frames(2);
        ASSERT_EQ(run.covered("Rewarded"), c.shows);
        if (c.shows) {
            run->wait(16);
            run->click("HouseAds/Rewarded/Card/btnClose");
            run->wait(0.2);
            ASSERT_EQ(run->dump()["panels"], Json::array({"ShowReward"}));
            run->click(kClaim);
            run->wait(2.1);
        } else {
            run->wait(1);
        }
        EXPECT_EQ(notLoaded, c.notLoaded);
        EXPECT_EQ(collected, c.shows ? 1 : 0);
        EXPECT_EQ(run->dump()["panels"], Json::array()) << "the home page is free again";
        EXPECT_EQ(run->engine().clock.timeScale(), 1);

        PlaysOn(run);
        run->wait(25);  // every repeat comes in, on the play screen
        const Json panels = run->dump()["panels"];
        EXPECT_EQ(std::count(panels.begin(), panels.end(), "ShowReward"), 0)
            << "no reward on the wrong screen";
        EXPECT_FALSE(run.covered("Rewarded"));
        EXPECT_EQ(collected, c.shows ? 1 : 0) << "paid once";
        Holdings earned = before;
        earned.coins += c.shows ? 100 : 0;
        EXPECT_EQ(InMemory(*run), earned);
        SaveByLeaving(*run);
        EXPECT_EQ(Stored(*run), earned);
        if (c.advertising.value("answerTwice", false)) {
            EXPECT_TRUE(run->logged("a reward told again or after its show is ignored"));
        }
    }
}

// An interstitial's close runs its caller's callback once, however often the service tells it, and a close
// told again never ends a later show.
TEST(AdvertisingFaults, AnInterstitialTellingItsCloseTwiceClosesOnce) {
    for (const double repeat : {1.0, 12.0}) {
        SCOPED_TRACE(repeat);
        ServicesRun run(
            Json{{"advertising", Advertising({{"answerTwice", true}, {"secondAnswerSeconds", repeat}})}},
            Args());
        run.until(171);
        int closed = 0;
        ASSERT_TRUE(run.ads().ShowInterstitial([&] { ++closed; }, true));
        run->wait(6);
        run->click("HouseAds/Interstitial/Card/btnClose");
        run->wait(repeat + 1);
        EXPECT_EQ(closed, 1);
        // A rewarded card up when the old close comes again stays up, and still pays.
        int paid = 0;
        run.ads().ShowRewardedAd([&] { ++paid; }, {});
        ASSERT_TRUE(run.covered("Rewarded"));
        run->wait(16);
        EXPECT_TRUE(run.covered("Rewarded"));
        run->click("HouseAds/Rewarded/Card/btnClose");
        run->wait(repeat + 1);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(run->dump()["ads"]["lastShow"]["outcome"], "rewarded");
    }
}

// A load failure told twice is one failure: the retry waits as long as after one, and counts once.
TEST(AdvertisingFaults, ALoadFailureToldTwiceIsTriedAgainOnce) {
    ServicesRun run(Json{{"advertising", Advertising({{"failFirstLoads", 1}, {"answerTwice", true}})}},
                    Args());
    run->wait(0.5 + 0.5 + 1.1);  // up, the first loads failed, and each failure told again
    const Json ads = run->dump()["ads"];
    EXPECT_EQ(ads["rewarded"]["retryAttempt"], 1);
    EXPECT_EQ(ads["interstitial"]["retryAttempt"], 1);
    run->wait(2);
    EXPECT_EQ(run.service().unitState(kRewarded), eng::AdUnitState::Loaded);
    EXPECT_EQ(run->dump()["ads"]["rewarded"]["retryAttempt"], 0);
}

// Analytics and the remote configuration. Events wait for the start-up check; the player plays a level and
// comes back through the three-day reminder twice, while late and repeated answers come in.
TEST(AnalyticsFaults, EventsAreSentOnceOrNotAtAllAndTheRemoteValueIsTheOneFetched) {
    struct Case {
        const char* fault;
        Json services;
        bool sends;         // events reach the service
        int adsInterDelay;  // the value the profile ends with: its own (100) when no fetch was heard
    };
    const Json values{{"values", {{"ads_inter_delay", 60}}}};
    const auto remote = [&](Json extra) {
        extra.update(values);
        return extra;
    };
    const Case cases[] = {
        {"the check answers unavailable",
         Json{{"analytics", {{"dependencies", "missing"}}}, {"remoteConfig", values}}, false, 100},
        {"the check takes a day", Json{{"analytics", {{"checkSeconds", 86400}}}, {"remoteConfig", values}},
         false, 100},
        {"the check answers twice", Json{{"analytics", {{"answerTwice", true}}}, {"remoteConfig", values}},
         true, 60},
        {"the check answers twice, the repeat on the play screen",
         Json{{"analytics", {{"answerTwice", true}, {"secondAnswerSeconds", 15}}}, {"remoteConfig", values}},
         true, 60},
        {"the fetch faults", Json{{"remoteConfig", remote({{"fetch", "faulted"}})}}, true, 30},
        {"the fetch is cancelled", Json{{"remoteConfig", remote({{"fetch", "cancelled"}})}}, true, 30},
        {"the fetch takes a day", Json{{"remoteConfig", remote({{"fetchSeconds", 86400}})}}, true, 100},
        {"the fetch answers twice, the repeat on the play screen",
         Json{{"remoteConfig", remote({{"answerTwice", true}, {"secondAnswerSeconds", 15}})}}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServicesRun run(c.services, Args());
        run->wait(kStartUp);
        const Holdings before = InMemory(*run);
        PlaysOn(run);
        run->run("openreminder 0\nwait 1\nopenreminder 0\nwait 20\n");
        const Json dump = run->dump();
        std::vector<std::string> names;
        for (const Json& e : dump["analytics"]) names.push_back(e["name"]);
        EXPECT_EQ(std::count(names.begin(), names.end(), "notification_comeback_3days"), c.sends ? 1 : 0);
        const auto lines = JsonLines(run->dataDir() / "analytics.jsonl");
        EXPECT_EQ(lines.size(), names.size()) << "each event written once";
        EXPECT_EQ(dump["profile"]["ads_inter_delay"], c.adsInterDelay);
        EXPECT_EQ(Count(*run, "remote config fetch completed") + Count(*run, "remote config fetch faulted") +
                      Count(*run, "remote config fetch was cancelled"),
                  c.sends && !c.services["remoteConfig"].contains("fetchSeconds") ? 1u : 0u)
            << "a fetch is heard once";
        EXPECT_EQ(dump["screen"], "play");
        EXPECT_EQ(InMemory(*run), before);
    }
}

// The social login from the settings panel: whatever the service does, the settings can be left, a level
// opens, the login's success is heard at most once and the cloud login (and its merge) runs at most once.
TEST(SocialFaults, TheLoginEndsOnceOrNotAtAllAndTheGameGoesOn) {
    struct Case {
        const char* fault;
        Json social;
        bool logsIn;
        bool screenStaysUp = false;  // the login screen is still up: the back key closes it
    };
    const Case cases[] = {
        {"never initialises", {{"initialise", false}}, false},
        {"initialising takes a day", {{"initialiseSeconds", 86400}}, false},
        {"the login fails", {{"login", "error"}}, false},
        {"the login is cancelled", {{"login", "cancelled"}}, false},
        {"the login takes a day", {{"loginSeconds", 86400}}, false, true},
        {"the first name cannot be read", {{"graph", "error"}}, true},
        {"every answer twice", {{"answerTwice", true}}, true},
        {"every answer twice, the repeat on the play screen",
         {{"answerTwice", true}, {"secondAnswerSeconds", 8}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServicesRun run(Json{{"social", c.social}}, Args());
        int loggedIn = 0, cloudDone = 0;
        GameEvent& hub = *GameEvent::Instance();
        hub.FacebookLoginSuccess.add([&] { ++loggedIn; });
        hub.LoginPlayfabsAndGetUserSuccess.add([&] { ++cloudDone; });
        hub.LoginPlayfabsFailed.add([&] { ++cloudDone; });
        run->wait(kStartUp);
        const Holdings before = InMemory(*run);
        run->run(std::string("click ") + kSettingsButton + "\nwait 0.6\n");
        run->click(kLogin);
        run->wait(3);
        if (c.screenStaysUp) {
            EXPECT_EQ(run->engine().clock.timeScale(), 0) << "the game stands still under the login screen";
            run->key("escape");
            run->frames(2);
            EXPECT_TRUE(run->logged("the login ended without logging in"));
        }
        EXPECT_EQ(run->engine().clock.timeScale(), 1);
        EXPECT_EQ(loggedIn, c.logsIn ? 1 : 0);
        EXPECT_EQ(cloudDone, c.logsIn ? 1 : 0);
        EXPECT_FALSE(Shown(*run, "UICanvas/obLoading"));
        EXPECT_EQ(run->dump()["social"]["loggedIn"], c.logsIn);

        run->key("escape");
        run->wait(1);
        EXPECT_EQ(run->dump()["panels"], Json::array()) << "the settings panel is left";
        PlaysOn(run);
        const Json panels = run->dump()["panels"];
        run->wait(10);  // the repeats come in on the play screen
        EXPECT_EQ(run->dump()["panels"], panels);
        EXPECT_FALSE(Shown(*run, "UICanvas/obLoading")) << "no loading overlay over the level";
        EXPECT_EQ(loggedIn, c.logsIn ? 1 : 0);
        EXPECT_EQ(cloudDone, c.logsIn ? 1 : 0);
        EXPECT_EQ(Count(*run, "logged in to the cloud as"), c.logsIn ? 1u : 0u);
        EXPECT_EQ(run->engine().clock.timeScale(), 1);
        EXPECT_EQ(InMemory(*run), before);
        if (c.social.value("answerTwice", false)) {
            EXPECT_TRUE(run->logged("FaceBookScripts: the login answered again; the repeat is ignored"));
        }
    }
}

// The local cloud failing each of its calls, never answering, or answering twice: the loading overlay of the
// full login always closes, the login and its merge are heard once, saves go up once each while logged in,
// and the profile holds what it held.
TEST(CloudFaults, TheFullLoginAlwaysEndsAndEverySaveGoesUpOnce) {
    struct Case {
        const char* fault;
        Json cloud;
        bool logsIn;
        double loginSeconds;  // until the overlay is down
    };
    const Case cases[] = {
        {"none", Json::object(), true, 2},
        {"the login fails", {{"fail", {"login"}}}, false, 2},
        {"the cloud copy's load fails", {{"fail", {"get"}}}, false, 2},
        {"every upload fails", {{"fail", {"update"}}}, true, 2},
        {"the answers take a day", {{"answerSeconds", 86400}}, false, 61},
        {"every answer twice", {{"answerTwice", true}}, true, 3},
        {"every answer twice, the repeat on the play screen",
         {{"answerTwice", true}, {"secondAnswerSeconds", 8}},
         true,
         2},
    };
    int faultFreeUploads = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServicesRun run(Json{{"cloud", c.cloud}}, Args());
        int succeeded = 0, failed = 0;
        GameEvent& hub = *GameEvent::Instance();
        hub.LoginPlayfabsAndGetUserSuccess.add([&] { ++succeeded; });
        hub.LoginPlayfabsFailed.add([&] { ++failed; });
        run->wait(kStartUp);
        const Holdings before = InMemory(*run);
        run->run(std::string("click ") + kSettingsButton + "\nwait 0.6\n");
        run->click(kLogin);
        run->wait(c.loginSeconds);
        EXPECT_FALSE(Shown(*run, "UICanvas/obLoading")) << "the overlay closes";
        EXPECT_EQ(succeeded, c.logsIn ? 1 : 0);
        EXPECT_EQ(failed, c.logsIn ? 0 : 1);
        run->key("escape");
        run->wait(1);
        PlaysOn(run);
        SaveByLeaving(*run);
        run->wait(10);  // every repeat comes in
        SaveByLeaving(*run);
        const Json cloud = run->dump()["cloud"];
        EXPECT_EQ(cloud["isLogin"], c.logsIn);
        EXPECT_EQ(succeeded + failed, 1) << "the login ends once";
        const int uploads = cloud["uploads"]["sent"].get<int>() + cloud["uploads"]["failed"].get<int>();
        if (faultFreeUploads < 0) faultFreeUploads = uploads;
        EXPECT_EQ(uploads, c.logsIn ? faultFreeUploads : 0) << "each save goes up once, or not at all";
        EXPECT_GT(faultFreeUploads, 0);
        EXPECT_EQ(InMemory(*run), before);
        EXPECT_EQ(Stored(*run), before);
    }
}

// The reminders: an opening through a reminder counts once however often it is told, an opening through a
// reminder the table does not have counts nothing, and leaving twice without coming back schedules once.
TEST(NotificationFaults, AnOpeningCountsOnceAndTheGameGoesOn) {
    struct Case {
        const char* fault;
        std::vector<std::string> args;
        const char* script;
        int threeDays, sevenDays;
    };
    const Case cases[] = {
        {"reminder 0 opened twice", {}, "openreminder 0\nwait 1\nopenreminder 0\n", 1, 0},
        {"opened through reminder 1 at the start and again",
         {"--opened-by-reminder", "1"},
         "wait 1\nopenreminder 1\n",
         0,
         1},
        {"a reminder the table does not have", {}, "openreminder 40\n", 0, 0},
        {"leaving twice without coming back, then reminder 0",
         {},
         "background\nwait 1\nbackground\nwait 1\nopenreminder 0\n",
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ServicesRun run(Json::object(), Args(c.args));
        run->wait(kStartUp);
        const Holdings before = InMemory(*run);
        run->run(c.script);
        run->wait(2);
        const Json dump = run->dump();  // kept alive for the loop
        std::vector<std::string> names;
        for (const Json& e : dump["analytics"]) names.push_back(e["name"]);
        EXPECT_EQ(std::count(names.begin(), names.end(), "notification_comeback_3days"), c.threeDays);
        EXPECT_EQ(std::count(names.begin(), names.end(), "notification_comeback_7days"), c.sevenDays);
        EXPECT_EQ(dump["notifications"]["scheduled"], Json::array()) << "the return cancels them all";
        PlaysOn(run);
        EXPECT_EQ(InMemory(*run), before);
    }
}

// A login screen and an advertisement over the game at once: the game stands still until both are gone,
// whichever goes first.
TEST(TimeScaleHolds, TheGameStandsStillUntilEveryScreenOverItIsGone) {
    for (const bool loginEndsFirst : {true, false}) {
        SCOPED_TRACE(loginEndsFirst ? "the login ends first" : "the advertisement ends first");
        ServicesRun run(
            Json{{"advertising", Advertising()}, {"social", {{"loginSeconds", loginEndsFirst ? 3 : 20}}}},
            Args());
        run->wait(kStartUp);
        FaceBookScripts::Instance()->FBLogin();
        run->frames(1);
        run.ads().ShowRewardedAd({}, {});
        ASSERT_TRUE(run.covered("Rewarded"));
        const double still = run.time();
        run->wait(5);  // the shorter login is over
        EXPECT_EQ(run.time(), still);
        if (!loginEndsFirst) {
            run->click("HouseAds/Rewarded/Card/btnClose");
            run->wait(5);
            EXPECT_EQ(run.time(), still) << "the login screen still covers the game";
            run->wait(12);
        } else {
            run->click("HouseAds/Rewarded/Card/btnClose");
        }
        run->wait(1);
        EXPECT_GT(run.time(), still);
        EXPECT_EQ(run->engine().clock.timeScale(), 1);
    }
}

// A service destroyed with answers on their way: none of them comes, and an advertisement on screen goes with
// it, giving game time back.
TEST(GoneServices, NothingScheduledRunsOnceTheServiceIsGone) {
    test::Harness run;
    eng::Engine& engine = run.engine();
    {
        eng::AdSettings settings;
        settings.initialiseSeconds = 0.1;
        settings.loadSeconds = 0.1;
        settings.answerTwice = true;
        auto ads = std::make_unique<eng::HouseAdService>(engine, settings);
        int told = 0;
        ads->onLoaded.add([&](const std::string&) { ++told; });
        ads->onDisplayed.add([&](const std::string&) { ++told; });
        ads->initialise(kSdkKey);
        run.wait(0.2);
        ads->loadRewarded(kRewarded);
        run.wait(0.15);
        ASSERT_GE(told, 1);
        ads->showRewarded(kRewarded);
        ASSERT_EQ(engine.clock.timeScale(), 0);
        told = 0;
        ads.reset();
        run.wait(20);
        EXPECT_EQ(told, 0);
        EXPECT_EQ(engine.clock.timeScale(), 1);
        EXPECT_EQ(engine.scenes.find("HouseAds/Rewarded"), nullptr);
    }
    {
        eng::AnalyticsSettings settings;
        settings.answerTwice = true;
        auto analytics = std::make_unique<eng::LocalAnalytics>(engine, settings, run.dataDir() / "a.jsonl");
        eng::RemoteConfigSettings remote;
        remote.answerTwice = true;
        auto config = std::make_unique<eng::LocalRemoteConfig>(engine, remote, run.dataDir() / "rc.json");
        int answers = 0;
        analytics->checkDependencies([&](const std::string&) { ++answers; });
        config->fetch(0, [&](eng::FetchOutcome) { ++answers; });
        analytics.reset();
        config.reset();
        run.wait(5);
        EXPECT_EQ(answers, 0);
    }
}

}  // namespace
