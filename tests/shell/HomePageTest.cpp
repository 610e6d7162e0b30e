// The home page as a player meets it: the lucky wheel's countdown, the tab bar, the coin balance, the button
// that gives coins for an advertisement and the daily gift's shake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hub/GameEvent.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kRoot = "UICanvas/Home/rootParrent";
constexpr const char* kTime = "UICanvas/Home/rootParrent/homeUI/btnSpin/objTime/txtTime";
constexpr const char* kMarker = "UICanvas/Home/rootParrent/homeUI/btnSpin/iConred";
constexpr const char* kCoin = "UICanvas/Home/rootParrent/TopBar/Coins/txtCoin";
constexpr const char* kAds = "UICanvas/Home/rootParrent/homeUI/objAds";
constexpr const char* kDaily = "UICanvas/Home/rootParrent/homeUI/btnDaily";
constexpr const char* kTabs = "UICanvas/Home/rootParrent/btnButtonFunctions";

// A game started and on its home page.
struct HomePage : testing::Test {
    std::unique_ptr<test::Harness> h;

    // Can be called several times in one test, each call giving a new game. Without the reset,
    // make_unique would build the new game before the assignment destroyed the old one. Pointers
    // and references into the previous game are dead after this call. The 5.1 s carry the game
    // past its five seconds of loading.
    void start(std::vector<std::string> args = {}) {
        h.reset();  // one game at a time
        h = std::make_unique<test::Harness>(std::move(args));
        h->wait(5.1);
        ASSERT_EQ(h->dump()["screen"], "home");
    }
    // Looked up through Instance on each call, so it follows the game that start() made last.
    // Writing to a field raises no event; a test that needs a redraw raises one or runs a frame.
    PlayerUser& player() { return ControlPlayerUser::Instance->player; }
    std::string text(const std::string& path) { return h->node(path).get<eng::Label>()->text; }
    bool shown(const std::string& path) { return h->node(path).activeInHierarchy(); }
    // The opacity of the tab's highlight picture: 1 for the open tab, 0 for the other.
    float highlight(const char* tab) {
        return h->node(std::string(kTabs) + "/" + tab + "/imgStage").get<eng::Image>()->color.a;
    }
    // The largest tilt of the daily-gift button over a few seconds.
    float dailyTilt(double seconds) {
        // Looks every third frame, 20 times a second at 60 frames a second, so 3 seconds give 60
        // looks over 180 frames. One look would not do, since a shaking button also passes through
        // its upright position. Tilts to either side count, and a button that never moves gives
        // exactly 0.
        float most = 0;
        for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
            h->frames(3);
            most = std::max(most, std::abs(h->node(kDaily).localRotation()));
        }
        return most;
    }
};

TEST_F(HomePage, TheWheelCountdownShowsWholeHoursMinutesAndSecondsAndTheMarkerOnceTheWheelIsFree) {
    start();
    // The frame run after setting the rest also takes its own time off before the text is read,
    // and fractions are cut, not rounded. So 3725.4 leaves about 3725.38, which is 1 h (3600), 2
    // min (120) and 5 s, and a full 7200 already reads 01:59:59. Likewise 59.99 must not round up
    // to a minute.
    const struct {
        float rest;
        const char* text;
        bool marker;
    } kCases[] = {
        {3725.4f, "01:02:05", false},
        {59.99f, "00:00:59", false},
        {7200, "01:59:59", false},
        {0, "", true},
        {-12.5f, "", true},
        // A rest no spin gives (a damaged profile) counts down from the wheel's two hours.
        {1e30f, "01:59:59", false},
        {std::numeric_limits<float>::infinity(), "01:59:59", false},
        {std::numeric_limits<float>::quiet_NaN(), "", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rest);
        player().timeCountDownLuckywheel = c.rest;
        h->frames(1);
        EXPECT_EQ(text(kTime), c.text);
        EXPECT_EQ(shown(kMarker), c.marker);
        EXPECT_EQ(shown(kTime), !c.marker) << "the countdown's plate goes with its text";
        if (c.marker) {
            // This also covers the NaN case: NaN equals nothing, so the check passes only if the
            // page has replaced it with a real zero.
            EXPECT_EQ(player().timeCountDownLuckywheel, 0) << "a rest that is not above zero is set to zero";
        }
    }
}

TEST_F(HomePage, TheWheelRestRunsDownOnlyWhileTheHomeScreenRuns) {
    start();
    player().timeCountDownLuckywheel = 100;
    h->wait(10.5);
    // 100 less 10.5 is 89.5, shown as 1 min 29 s with the half second cut off.
    EXPECT_NEAR(player().timeCountDownLuckywheel, 89.5, 0.01);
    EXPECT_EQ(text(kTime), "00:01:29");

    h->click("UICanvas/Home/btnPlay");
    h->wait(5);
    ASSERT_EQ(h->dump()["screen"], "play");
    // Five more seconds would have left 84.5. The tolerance is smaller than a sixtieth of a
    // second, so even one frame counted on the play screen would show.
    EXPECT_NEAR(player().timeCountDownLuckywheel, 89.5, 0.01) << "the play screen stops the countdown";

    UICanvas::Instance->MoveToHomeNoSound();
    // Half a second more than the 89.5 left, so the rest has to stop at zero and not run below it.
    h->wait(90);
    EXPECT_EQ(player().timeCountDownLuckywheel, 0);
    EXPECT_EQ(text(kTime), "");
    EXPECT_TRUE(shown(kMarker));
}

TEST_F(HomePage, ThePageStandsOnThePlayersBackgroundOrOnTheFirstOneForAnUnknownId) {
    const struct {
        int id;
        const char* picture;
    } kCases[] = {{0, "BG_0.png"}, {7, "BG_7.png"}, {99, "BG_0.png"}, {-3, "BG_0.png"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        // A new game for each id, as the id comes from the stored profile. After C++ unescaping
        // the argument reads DataPlayer="{\"backGroundID\":7}", the form the raw strings elsewhere
        // spell directly.
        start({"--set-pref", "DataPlayer=\"{\\\"backGroundID\\\":" + std::to_string(c.id) + "}\""});
        // Fetched anew in each round, because start() has destroyed the previous game's nodes.
        const eng::Image* background = h->node("UICanvas/Home/Background").get<eng::Image>();
        ASSERT_TRUE(background->texture);
        EXPECT_FALSE(background->texture->placeholder());
        EXPECT_TRUE(background->texture->name().ends_with(c.picture)) << background->texture->name();
    }
}

TEST_F(HomePage, TheTabBarShowsOneTabAtATimeAndLightsItsButtonAtOnce) {
    start();
    EXPECT_EQ(highlight("btnHome"), 1);
    EXPECT_EQ(highlight("btnInventory"), 0);
    const struct {
        const char* press;
        bool home;
    } kSteps[] = {
        {"btnInventory", false}, {"btnInventory", false}, {"btnHome", true}, {"btnInventory", false}};
    // The second step presses the tab that is already open: it must stay open and still make its
    // click sound.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.press);
        // The list of one-shot sounds grows over the whole run, so the test compares its length
        // before and after the press. Exactly one more means that the press played a single sound.
        const std::size_t clicks = h->dump()["audio"]["oneShots"].size();
        h->click(std::string(kTabs) + "/" + s.press);
        // No frame runs between the press and the look: the switch is immediate.
        EXPECT_EQ(highlight("btnHome"), s.home ? 1 : 0);
        EXPECT_EQ(highlight("btnInventory"), s.home ? 0 : 1);
        EXPECT_EQ(shown(std::string(kRoot) + "/homeUI"), s.home);
        EXPECT_EQ(shown(std::string(kRoot) + "/InvenUI"), !s.home);
        EXPECT_EQ(shown("UICanvas/Home/btnPlay"), s.home) << "Play belongs to the home tab";
        const Json shots = h->dump()["audio"]["oneShots"];
        ASSERT_EQ(shots.size(), clicks + 1);
        EXPECT_EQ(shots.back(), "audio/audioSelect");
    }
    EXPECT_TRUE(shown(std::string(kRoot) + "/InvenUI/Inventory/Content/Lists/objTiles"))
        << "the inventory opens on its tile sets";
}

TEST_F(HomePage, TheCoinLabelFollowsEveryChangeInPlainDigits) {
    start();
    EXPECT_EQ(text(kCoin), "100");
    ControlPlayerUser::Instance->AddCoin(250);
    EXPECT_EQ(text(kCoin), "350") << "UpdateUICurrency redraws it at once";
    // Set directly, past AddCoin, so only the event raised next can redraw the label. The two
    // events are tried in turn with different balances, and no frame runs in between, so the
    // redraw has to happen inside raise().
    player().coint = 123456789;
    GameEvent::Instance()->ReloadAllUI.raise();
    EXPECT_EQ(text(kCoin), "123456789") << "no group separators";
    player().coint = 5;
    GameEvent::Instance()->UpdateUICurrency.raise();
    EXPECT_EQ(text(kCoin), "5");
}

TEST_F(HomePage, WithNoAdvertisementTheFreeCoinsButtonHidesAndReturnsWithTheMessage) {
    start();
    h->click(kAds);
    EXPECT_FALSE(shown(kAds)) << "hidden on the tap";
    // The answer comes after a short delay: nothing yet at 0.05 s, and both the button and the
    // message by 0.15 s.
    h->wait(0.05);
    EXPECT_FALSE(shown(kAds));
    EXPECT_EQ(h->dump()["panels"], Json::array());
    h->wait(0.1);
    EXPECT_TRUE(shown(kAds));
    EXPECT_EQ(h->dump()["panels"], Json::array({"MessageInfor"}));
    EXPECT_EQ(text("UICanvas/MessageInfor/Body/txtContent"), "Ads is not available yet!");
    // The balance is still a new player's 100: a failed request pays nothing.
    EXPECT_EQ(player().coint, 100);
}

TEST(HomePageAds, AfterAPaidAdvertisementTheFreeCoinsButtonStaysHiddenAndTheCoinsAreCollected) {
    // Not built on the HomePage fixture, since this run needs an advertising service configured;
    // the two lambdas below stand in for the fixture's helpers.
    servicestest::ServicesRun run(servicestest::Json{{"advertising", servicestest::Advertising()}});
    run->wait(5.1);
    auto shown = [&](const char* path) { return run->node(path).activeInHierarchy(); };
    auto coins = [&] { return run->node(kCoin).get<eng::Label>()->text; };
    run->click(kAds);
    EXPECT_FALSE(shown(kAds));
    ASSERT_TRUE(run.covered("Rewarded"));
    run->wait(16);  // watched to its end
    run->click("HouseAds/Rewarded/Card/btnClose");
    // Two frames are well short of the 0.1 s delay, so the page is seen between the
    // advertisement's close and the reward panel.
    run->frames(2);
    EXPECT_EQ(run->dump()["panels"], Json::array()) << "the reward comes 0.1 s after the payout";
    run->wait(0.1);
    EXPECT_EQ(run->dump()["panels"], Json::array({"ShowReward"}));
    EXPECT_EQ(coins(), "200") << "the coins are the player's once shown, and the page redraws its balance";
    run->click("UICanvas/ShowReward/Body/root/Bottom/btnClaim");
    run->wait(2.1);  // the coins fly into the balance first
    // Still 200, the starting 100 plus 100: the coins were added when the panel appeared, and
    // claiming them must not add them again.
    EXPECT_EQ(coins(), "200");
    // Long enough to tell this from the case without an advertisement, where the button is back
    // within 0.15 s.
    run->wait(60);
    EXPECT_FALSE(shown(kAds)) << "one paid advertisement a run";
    EXPECT_EQ(run->dump()["panels"], Json::array());
}

TEST_F(HomePage, TheWheelHidesThePageUntilItIsLeftAndTheBalanceIsRedrawnOnTheWayBack) {
    start();
    h->click(std::string(kRoot) + "/homeUI/btnSpin");
    EXPECT_EQ(h->dump()["panels"], Json::array({"LuckyWheel"}));
    EXPECT_FALSE(shown(kRoot));
    // Play is a sibling of rootParrent, not a child, so hiding the root does not hide it and it
    // needs a check of its own.
    EXPECT_FALSE(shown("UICanvas/Home/btnPlay"));
    EXPECT_TRUE(shown("UICanvas/Home/Background")) << "the wheel opens over the player's background";

    // No event is raised for this write, so the 180 expected below can only come from the redraw
    // on the way back.
    player().coint = 180;  // what a collected wheel reward leaves
    h->wait(0.6);          // the wheel's close answers once it has slid in
    h->click("UICanvas/LuckyWheel/Body/btnClose");
    h->wait(0.3);
    EXPECT_EQ(h->dump()["panels"], Json::array());
    EXPECT_TRUE(shown(kRoot));
    EXPECT_TRUE(shown("UICanvas/Home/btnPlay"));
    EXPECT_EQ(text(kCoin), "180");

    // From the inventory tab the wheel is out of reach, and Play stays with its tab.
    h->click(std::string(kTabs) + "/btnInventory");
    EXPECT_FALSE(shown(std::string(kRoot) + "/homeUI/btnSpin"));
    EXPECT_FALSE(shown("UICanvas/Home/btnPlay"));
}

TEST_F(HomePage, TheAvatarAndNameOpenThePlayerPanel) {
    start({"--set-pref", R"(DataPlayer="{\"PlayerName\":\"Lan\"}")"});
    // The name is a child of btnProfile, so the avatar and the name share one control and one
    // click tests both.
    EXPECT_EQ(text(std::string(kRoot) + "/TopBar/btnProfile/txtName"), "Lan");
    h->click(std::string(kRoot) + "/TopBar/btnProfile");
    EXPECT_EQ(h->dump()["panels"], Json::array({"PlayerInformation"}));
}

TEST_F(HomePage, TheDailyGiftShakesWhileARewardIsDueAndStopsWhenClaimed) {
    // The harness's clock is the first of January, day 1 of the year.
    const struct {
        const char* clock;
        int lastClaim;
        bool due;
    } kCases[] = {
        {"2024-01-01T09:00:00", 0, true},    // never claimed
        {"2024-01-01T09:00:00", 1, false},   // claimed today
        {"2024-03-01T09:00:00", 1, true},    // claimed weeks ago (day 61 of a leap year)
        {"2025-01-01T09:00:00", 366, true},  // claimed on the last day of the year before
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.clock + std::string(" after day ") + std::to_string(c.lastClaim));
        // The stored number is a day of the year, without the year. Day 61 is 31 + 29 + 1 in 2024.
        // In the last case today is day 1 and the claim was on day 366, so a gift is due when the
        // two days differ, not only when today's number is the larger.
        start({"--clock", c.clock, "--set-pref", "LastReceiveReward=" + std::to_string(c.lastClaim)});
        EXPECT_EQ(dailyTilt(3) > 1, c.due);
    }

    // A claim today stops it: the claim raises ClickClaimReward after writing the day.
    start({"--set-pref", "LastReceiveReward=0"});
    // The shake must be seen first, or the stillness checked at the end would prove nothing about
    // the claim.
    ASSERT_GT(dailyTilt(3), 1);
    h->engine().prefs->setInt("LastReceiveReward", 1);
    GameEvent::Instance()->ClickClaimReward.raise();
    // Exactly zero from the first look on: the button is set upright at once, not left at the
    // angle where the shake stopped.
    EXPECT_EQ(dailyTilt(3), 0);
}

TEST_F(HomePage, AGiftThatFallsDueWhileThePageIsOpenStartsShakingWithoutLeavingIt) {
    start({"--set-pref", "LastReceiveReward=1"});
    EXPECT_EQ(dailyTilt(3), 0);
    // 86400 s is one day, which moves the clock to day 2 while the last claim stays at day 1. No
    // event announces this, so the page has to find out by itself.
    h->run("advanceclock 86400");
    // A full interval of the page's check, so it falls within these frames wherever its count
    // stood.
    h->frames(10000);
    EXPECT_GT(dailyTilt(3), 1) << "the page looks again every 10000 frames";
}

}  // namespace
