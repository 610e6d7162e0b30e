// The lucky wheel as a player meets it from the home page: a spin hands the reward of the piece it stops on
// to the reward popup and starts the two hours' rest, kept at once; the rest shows as a countdown, runs down
// only with the home screen, and keeps the wheel from spinning; nothing stops a spin once it has started.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrizeWheel.h"
#include "profile/ControlPlayerUser.h"
#include "progression/LuckyWheel.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSpinButton = "UICanvas/Home/rootParrent/homeUI/btnSpin";
constexpr const char* kRoot = "UICanvas/Home/rootParrent";
constexpr const char* kCoin = "UICanvas/Home/rootParrent/TopBar/Coins/txtCoin";
constexpr const char* kBody = "UICanvas/LuckyWheel/Body";
constexpr const char* kCountdown = "UICanvas/LuckyWheel/Body/objCountDown";
constexpr const char* kTime = "UICanvas/LuckyWheel/Body/objCountDown/txtTimeCounDown";

// The authored pieces, read from the catalogue as the design team writes it.
Json Catalogue() {
    std::ifstream in(std::string(LARKSPIRE_SOURCE_TREE) + "/assets/catalogue/wheel.json");
    return Json::parse(in);
}

struct LuckyWheelFlow : testing::Test {
    std::unique_ptr<test::Harness> h = std::make_unique<test::Harness>();

    void SetUp() override { Home(); }
    void Home() {
        h->wait(5.1);
        ASSERT_EQ(h->dump()["screen"], "home");
    }
    PlayerUser& player() { return ControlPlayerUser::Instance->player; }
    Json panels() { return h->dump()["panels"]; }
    Json state() { return h->dump()["panelStates"]["LuckyWheel"]; }
    bool shown(const std::string& path) { return h->node(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return h->node(path).get<eng::Label>()->text; }
    Json stored() { return Json::parse(h->engine().prefs->getString("DataPlayer")); }
    eng::PrizeWheel& wheel() { return *h->node(std::string(kBody) + "/Wheel").get<eng::PrizeWheel>(); }

    // The wheel opened from the home page and slid in.
    void Open() {
        h->click(kSpinButton);
        h->wait(0.6);
        ASSERT_EQ(panels(), Json::array({"LuckyWheel"}));
    }
    // A spin pressed and run to its end; answers the piece it stopped on, as the dump told it during the
    // spin.
    Json Spin() {
        h->click(std::string(kBody) + "/btnSpin");
        h->wait(1);
        const Json spinning = state();
        EXPECT_EQ(spinning["isSpinning"], true);
        const int seconds = wheel().spinDuration;
        h->wait(seconds - 1 + 0.1);
        return spinning["chosen"];
    }
};

TEST_F(LuckyWheelFlow, ASpinHandsThePiecesRewardToThePopupAndStartsTheRestKeptAtOnce) {
    Open();
    const Json chosen = Spin();
    ASSERT_TRUE(chosen.is_object());
    const Json piece = Catalogue()["pieces"][chosen["position"].get<std::size_t>()];
    EXPECT_EQ(chosen["rewardType"], piece["reward"]["rewardType"]);
    EXPECT_EQ(chosen["rewardAmount"], piece["reward"]["rewardAmount"]);

    // The wheel hides under the popup, which shows the piece's reward with the doubling offered.
    ASSERT_EQ(panels(), Json::array({"ShowReward"}));
    const Json popup = h->dump()["panelStates"]["ShowReward"];
    EXPECT_EQ(popup["rewardType"], piece["reward"]["rewardType"]);
    EXPECT_EQ(popup["rewardAmount"], piece["reward"]["rewardAmount"]);
    EXPECT_EQ(popup["btnAds"], true);
    EXPECT_FALSE(shown(kRoot)) << "the home page comes back only once the reward is collected";

    // Two hours' rest, read as such on the wheel when the spin ended, and already in the store.
    EXPECT_EQ(text(kTime), "02:00:00");
    EXPECT_EQ(stored()["timeCountDownLuckywheel"], 7200);
    EXPECT_LT(player().timeCountDownLuckywheel, 7200) << "the home screen counts it down";
    EXPECT_GT(player().timeCountDownLuckywheel, 7199);
}

TEST_F(LuckyWheelFlow, CollectingTheWheelsCoinsReturnsToTheHomePageWithItsBalanceRedrawnAndKept) {
    // A wheel of one piece that can come up: 50 coins.
    Open();
    std::vector<eng::WheelPiece> pieces = wheel().pieces();
    for (eng::WheelPiece& p : pieces) p.chance = p.value == "50" ? 1 : 0;
    wheel().setPieces(pieces);
    const int before = player().coint;
    Spin();
    ASSERT_EQ(panels(), Json::array({"ShowReward"}));
    h->key("escape");  // the popup's back key collects
    h->wait(4);
    EXPECT_EQ(panels(), Json::array());
    EXPECT_EQ(player().coint, before + 50);
    EXPECT_TRUE(shown(kRoot));
    EXPECT_EQ(text(kCoin), std::to_string(before + 50));
    EXPECT_EQ(stored()["coint"], before + 50) << "the credit is saved when it is made";
}

TEST_F(LuckyWheelFlow, TheBackKeyAndTheButtonsDoNothingDuringASpin) {
    Open();
    h->click(std::string(kBody) + "/btnSpin");
    h->wait(1);
    EXPECT_FALSE(shown(std::string(kBody) + "/btnClose"));
    EXPECT_FALSE(shown(std::string(kBody) + "/btnSpin"));
    EXPECT_THROW(h->click(std::string(kBody) + "/btnClose"), app::CommandError) << "hidden while it turns";
    h->key("escape");
    h->wait(0.5);
    EXPECT_EQ(panels(), Json::array({"LuckyWheel"}));
    EXPECT_EQ(state()["isSpinning"], true);
    EXPECT_EQ(h->node(kBody).localPosition().x, 0) << "the body stays where it is";
    h->wait(wheel().spinDuration);
    EXPECT_EQ(panels(), Json::array({"ShowReward"})) << "the spin ran to its end";
}

TEST_F(LuckyWheelFlow, ASpinWhileTheWheelRestsOnlyShowsTheCountdown) {
    player().timeCountDownLuckywheel = 600;
    Open();
    const int coins = player().coint, hints = player().hintCount;
    EXPECT_TRUE(shown(kCountdown));
    h->click(std::string(kBody) + "/btnSpin");
    EXPECT_TRUE(h->logged("Not enough time"));
    EXPECT_TRUE(shown(kCountdown));
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(state()["isSpinning"], false);
    h->wait(10);
    EXPECT_EQ(panels(), Json::array({"LuckyWheel"}));
    EXPECT_EQ(player().coint, coins);
    EXPECT_EQ(player().hintCount, hints);
    EXPECT_EQ(wheel().chosen(), -1) << "no spin was made";
}

TEST_F(LuckyWheelFlow, TheCountdownShowsWhatIsLeftOfTheRestAndGoesOnceItIsOver) {
    Open();
    const struct {
        float rest;
        const char* text;  // none: the countdown is hidden
    } kCases[] = {
        {59.5f, "00:00:59"}, {3725.4f, "01:02:05"}, {600, "00:09:59"}, {0.01f, nullptr}, {0, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rest);
        player().timeCountDownLuckywheel = c.rest;
        h->frames(1);
        EXPECT_EQ(shown(kCountdown), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(text(kTime), c.text);
            EXPECT_EQ(state()["countdown"], c.text);
        }
    }
}

TEST(LuckyWheelCountdown, WholeHoursMinutesAndSecondsOfTheRestAtMostTwoHours) {
    const struct {
        float seconds;
        const char* text;
    } kCases[] = {
        {7200, "02:00:00"},
        {7199.99f, "01:59:59"},
        {59.5f, "00:00:59"},
        {3725.4f, "01:02:05"},
        {0, "00:00:00"},
        {-3, "00:00:00"},
        {1e30f, "02:00:00"},
        {std::numeric_limits<float>::infinity(), "02:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    };
    for (const auto& c : kCases) EXPECT_EQ(LuckyWheel::CountdownText(c.seconds), c.text) << c.seconds;
}

TEST_F(LuckyWheelFlow, TheRestSurvivesTheGameBeingKilledAndDoesNotRunWhileItIsClosed) {
    Open();
    Spin();
    ASSERT_EQ(panels(), Json::array({"ShowReward"}));
    // Killed with the popup open, then an hour passes before the game starts again.
    h->run("advanceclock 3600");
    h->restart();
    Home();
    const float rest = player().timeCountDownLuckywheel;
    EXPECT_GT(rest, 7195);
    EXPECT_LE(rest, 7200);
    Open();
    EXPECT_TRUE(shown(kCountdown));
    h->click(std::string(kBody) + "/btnSpin");
    EXPECT_FALSE(wheel().spinning()) << "the wheel still rests";
}

TEST_F(LuckyWheelFlow, ClosingWithoutASpinSlidesOutAndGivesTheHomePageBack) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        Open();
        EXPECT_FALSE(shown(kRoot));
        if (byKey)
            h->key("escape");
        else
            h->click(std::string(kBody) + "/btnClose");
        h->frames(1);
        EXPECT_EQ(panels(), Json::array({"LuckyWheel"})) << "it slides out first";
        h->wait(0.3);
        EXPECT_EQ(panels(), Json::array());
        EXPECT_TRUE(shown(kRoot));
        EXPECT_EQ(player().timeCountDownLuckywheel, 0) << "no rest without a spin";
    }
}

}  // namespace
