// Rewards that outlive the game being killed with their popup open: a daily claim, a spin of the lucky wheel
// and the home page's free coins are the player's from the moment they are decided (doubled too, once the
// advertisement has paid). The run restarted on the same data holds each exactly once, and neither the
// daily reward nor the wheel offers it again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/storage/Prefs.h"
#include "platform/ui/PrizeWheel.h"
#include "profile/ControlPlayerUser.h"
#include "progression/DaiyReward.h"
#include "progression/ShowReward.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGift = "UICanvas/Home/rootParrent/homeUI/btnDaily";
constexpr const char* kSpin = "UICanvas/Home/rootParrent/homeUI/btnSpin";
constexpr const char* kFreeCoins = "UICanvas/Home/rootParrent/homeUI/objAds";
constexpr const char* kWheel = "UICanvas/LuckyWheel/Body";
constexpr const char* kDouble = "UICanvas/ShowReward/Body/root/Bottom/btnAds";
constexpr double kSettle = GameUtils::kInSeconds + 0.1;

// The profile's coins, hints, undos and shuffles, in memory or as stored.
std::array<int, 4> Counts(const PlayerUser& p) {
    return {p.coint, p.hintCount, p.undoCount, p.shufflecount};
}
std::array<int, 4> Counts() {
    return Counts(ControlPlayerUser::Instance->player);
}
std::array<int, 4> Stored(test::Harness& h) {
    eng::JsonIssues issues;
    return Counts(ReadPlayerUser(servicestest::StoredProfile(h), issues));
}

// What a reward adds to the four counts, `times` over.
std::array<int, 4> Plus(const std::array<int, 4>& before, const RewardGame& r, int times) {
    std::array<int, 4> after = before;
    const std::array<int, 4> lines = ShowReward::LineAmounts(r);
    for (std::size_t i = 0; i < after.size(); ++i) after[i] += lines[i] * times;
    return after;
}

// The popup's doubling watched to its end, and paid.
void Double(servicestest::ServicesRun& run) {
    run->click(kDouble);
    ASSERT_TRUE(run.covered("Rewarded"));
    run->wait(16);
    run->click("HouseAds/Rewarded/Card/btnClose");
    run->wait(ShowReward::kDoubleDelay + 0.05);
    ASSERT_EQ(run->dump()["panelStates"]["ShowReward"]["multiple"], 2);
}

// The game killed with the popup up, and started again on the same data up to its home page.
void KillWithThePopupOpen(servicestest::ServicesRun& run) {
    ASSERT_EQ(run->dump()["panels"].back(), "ShowReward");
    run->restart();
    run->wait(5.1);
    ASSERT_EQ(run->dump()["screen"], "home");
    EXPECT_EQ(run->dump()["panels"], Json::array()) << "nothing is handed out again at the start";
}

TEST(RewardKill, ADailyClaimKilledWithItsPopupOpenIsKeptOnceAndItsDayIsNotOfferedAgain) {
    const struct {
        const char* name;
        int day;  // the day of the cycle claimed
        bool doubled;
        int next;  // the day the next claim gives
    } kCases[] = {
        {"day 1, coins", 1, false, 2},
        {"day 2, hints, doubled", 2, true, 3},
        {"day 7, the chest", 7, false, 1},
        {"day 7, the chest doubled", 7, true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}});
        run->wait(5.1);
        // The harness's world claimed on the first day of the year it starts in (and says so again at every
        // start): the last claim made a year before, so that today's is due.
        eng::Prefs& prefs = *run->engine().prefs;
        prefs.setInt(DaiyReward::kLastYearKey, 2023);
        prefs.setInt(DaiyReward::kCurrentKey, c.day);
        ASSERT_TRUE(DaiyReward::IsDue());
        const std::array<int, 4> before = Counts();
        run->run(std::string("click ") + kGift + "\nwait " + std::to_string(kSettle) +
                 "\nclick UICanvas/DaiyReward/Body/Days/Day" + std::to_string(c.day) + "/btnClaim\nwait " +
                 std::to_string(kSettle));
        const RewardGame reward =
            run->node("UICanvas/DaiyReward").get<DaiyReward>()->listReward.rewards.at(c.day - 1);
        if (c.doubled) Double(run);
        const std::array<int, 4> expected = Plus(before, reward, c.doubled ? 2 : 1);
        EXPECT_EQ(Stored(*run), expected) << "stored before the popup is collected";

        KillWithThePopupOpen(run);
        EXPECT_EQ(Counts(), expected);
        EXPECT_EQ(run->engine().prefs->getInt(DaiyReward::kCurrentKey, 0), c.next);
        EXPECT_FALSE(DaiyReward::IsDue()) << "the day stays claimed";
        run->run(std::string("click ") + kGift + "\nwait " + std::to_string(kSettle));
        const Json dump = run->dump();
        for (const Json& state : dump["panelStates"]["DaiyReward"]["stateReward"])
            EXPECT_NE(state, 1) << "no day can be claimed again today";
        EXPECT_EQ(Counts(), expected);
    }
}

TEST(RewardKill, ASpinKilledWithItsPopupOpenIsKeptOnceAndTheWheelStillRests) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "as won");
        servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}});
        run->wait(5.1);
        run->click(kSpin);
        run->wait(0.6);
        // A wheel of one piece that can come up: 50 coins.
        auto& wheel = *run->node(std::string(kWheel) + "/Wheel").get<eng::PrizeWheel>();
        std::vector<eng::WheelPiece> pieces = wheel.pieces();
        for (eng::WheelPiece& p : pieces) p.chance = p.value == "50" ? 1 : 0;
        wheel.setPieces(pieces);
        const std::array<int, 4> before = Counts();
        run->click(std::string(kWheel) + "/btnSpin");
        run->wait(wheel.spinDuration + 0.5);
        if (doubled) Double(run);
        const std::array<int, 4> expected = Plus(before, RewardGame(RewardType::Coin, 50), doubled ? 2 : 1);
        EXPECT_EQ(Stored(*run), expected) << "stored before the popup is collected";

        KillWithThePopupOpen(run);
        EXPECT_EQ(Counts(), expected);
        EXPECT_GT(ControlPlayerUser::Instance->player.timeCountDownLuckywheel, 7190) << "the rest was kept";
        run->click(kSpin);
        run->wait(0.6);
        run->click(std::string(kWheel) + "/btnSpin");
        run->wait(1);
        EXPECT_FALSE(run->node(std::string(kWheel) + "/Wheel").get<eng::PrizeWheel>()->spinning())
            << "the wheel does not spin again";
        EXPECT_EQ(Counts(), expected);
    }
}

TEST(RewardKill, TheFreeCoinsOfAPaidAdvertisementAreKeptWhenTheGameIsKilledWithTheirPopupOpen) {
    servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}});
    run->wait(5.1);
    const std::array<int, 4> before = Counts();
    run->click(kFreeCoins);
    ASSERT_TRUE(run.covered("Rewarded"));
    run->wait(16);
    run->click("HouseAds/Rewarded/Card/btnClose");
    run->wait(UICanvas::kVideoRewardDelay + 0.05);
    const std::array<int, 4> expected = Plus(before, RewardGame(RewardType::Coin, UICanvas::kVideoCoins), 1);
    KillWithThePopupOpen(run);
    EXPECT_EQ(Counts(), expected);
}

}  // namespace
