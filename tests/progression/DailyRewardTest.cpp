// The daily reward, played by script with the device clock: the seven-day cycle and its looks, a claim due
// on any later calendar day (across the turn of the year too), the keys it stores, and the panel closing
// once the claimed reward is collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/culture/LocalTime.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"
#include "progression/CoinFlight.h"
#include "progression/DaiyReward.h"
#include "progression/ShowReward.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGift = "UICanvas/Home/rootParrent/homeUI/btnDaily";
constexpr const char* kCollect = "UICanvas/ShowReward/Body/root/Bottom/btnClaim";
// Long enough for a slide in, and for any reward to be collected (a coin flight and its slides).
constexpr double kSettle = GameUtils::kInSeconds + 0.1;
constexpr double kCollected =
    CoinFlight::kMaxSeconds + ShowReward::kFlightEnd + 2 * GameUtils::kOutSeconds + 0.1;

std::string Claim(int day) {
    return "UICanvas/DaiyReward/Body/Days/Day" + std::to_string(day) + "/btnClaim";
}

int DayOfYear(const char* clock) {
    return eng::dayOfYear(*eng::parseIso8601(clock));
}

// Opens the panel from the home page's gift at that moment and answers the day tiles' states.
Json OpenAt(test::Harness& h, const std::string& clock) {
    h.run("setclock " + clock + "\nclick " + kGift + "\nwait " + std::to_string(kSettle));
    return h.dump()["panelStates"]["DaiyReward"]["stateReward"];
}

void Close(test::Harness& h) {
    h.run("click UICanvas/DaiyReward/Body/btnClose\nwait 0.3");
}

// A player who has never claimed (the harness's world has claimed on its first day), on that day of the
// cycle (none stored for 0).
std::vector<std::string> NeverClaimed(int day = 0) {
    std::vector<std::string> args{"--set-pref", "LastReceiveReward=0"};
    if (day) args.insert(args.end(), {"--set-pref", "CurrentReward=" + std::to_string(day)});
    return args;
}

TEST(DailyReward, TheCycleMovesOneDayAClaimOnAnyLaterCalendarDay) {
    struct Look {
        const char* clock;
        std::vector<int> states;  // days 1 to 7: 0 not claimable, 1 claimable, 2 claimed
    };
    const struct {
        const char* name;
        int current;          // "CurrentReward" stored before, 0 for none
        const char* claimOn;  // when the claimable day is claimed, none for no claim
        int nextDay;          // "CurrentReward" after the claim
        std::vector<Look> then;
    } kCases[] = {
        {"first opening", 0, nullptr, 0, {{"2024-01-01T09:00:00", {1, 0, 0, 0, 0, 0, 0}}}},
        // Day 100 of 2024 is 9 April.
        {"day 3 on day 100",
         3,
         "2024-04-09T10:00:00",
         4,
         {{"2024-04-09T23:59:00", {2, 2, 2, 0, 0, 0, 0}},
          {"2024-04-10T00:00:00", {2, 2, 2, 1, 0, 0, 0}},
          {"2024-04-19T18:00:00", {2, 2, 2, 1, 0, 0, 0}}}},
        {"day 7 starts the cycle again",
         7,
         "2024-06-01T10:00:00",
         1,
         {{"2024-06-01T21:00:00", {0, 0, 0, 0, 0, 0, 0}}, {"2024-06-02T08:00:00", {1, 0, 0, 0, 0, 0, 0}}}},
        {"30 December, then 31 December",
         2,
         "2024-12-30T20:00:00",
         3,
         {{"2024-12-30T23:00:00", {2, 2, 0, 0, 0, 0, 0}}, {"2024-12-31T07:00:00", {2, 2, 1, 0, 0, 0, 0}}}},
        {"30 December, then 2 January",
         2,
         "2024-12-30T20:00:00",
         3,
         {{"2025-01-02T07:00:00", {2, 2, 1, 0, 0, 0, 0}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::Harness h(NeverClaimed(c.current));
        h.wait(5.1);
        if (c.claimOn) {
            const int day = c.current ? c.current : 1;
            ASSERT_EQ(OpenAt(h, c.claimOn)[day - 1], 1);
            h.run("click " + Claim(day) + "\nwait " + std::to_string(kSettle));
            // The keys are written at the claim, before the reward is collected.
            eng::Prefs& prefs = *h.engine().prefs;
            EXPECT_EQ(prefs.getInt(DaiyReward::kCurrentKey, 0), c.nextDay);
            EXPECT_EQ(prefs.getInt(DaiyReward::kLastDayKey, 0), DayOfYear(c.claimOn));
            EXPECT_EQ(prefs.getInt(DaiyReward::kLastYearKey, 0), std::stoi(std::string(c.claimOn, 4)));
            EXPECT_EQ(h.dump()["panels"], Json::array({"DaiyReward", "ShowReward"}));
            EXPECT_EQ(h.dump()["panelStates"]["DaiyReward"]["stateReward"][day - 1], 2)
                << "shown claimed at once";
            h.run(std::string("click ") + kCollect + "\nwait " + std::to_string(kCollected));
            EXPECT_EQ(h.dump()["panels"], Json::array()) << "collecting closes the daily reward";
        }
        for (const Look& look : c.then) {
            SCOPED_TRACE(look.clock);
            EXPECT_EQ(OpenAt(h, look.clock), Json(look.states));
            EXPECT_EQ(UICanvas::IsDailyRewardDue(),
                      std::find(look.states.begin(), look.states.end(), 1) != look.states.end());
            Close(h);
        }
    }
}

// The due test straight from the stored keys: a claim stored with its year against today; one stored by
// an earlier build, without its year, is of this year unless its day is still to come.
TEST(DailyReward, DueOnALaterCalendarDayFromTheStoredKeys) {
    const struct {
        const char* today;
        int lastDay;
        int lastYear;  // 0: not stored
        bool due;
    } kCases[] = {
        {"2024-04-09T12:00:00", 0, 0, true},        // never claimed
        {"2024-04-09T12:00:00", 100, 2024, false},  // today
        {"2024-04-10T00:00:00", 100, 2024, true},   // the day after
        {"2024-04-05T12:00:00", 100, 2024, false},  // the clock set back before the claim
        {"2025-04-08T12:00:00", 100, 2024, true},   // a year on, on a smaller day number
        {"2024-12-31T12:00:00", 365, 2024, true},   // claimed 30 December
        {"2025-01-02T12:00:00", 365, 2024, true},   // the new year
        {"2024-04-09T12:00:00", 100, 0, false},     // an earlier build's claim today
        {"2024-04-10T12:00:00", 100, 0, true},      // ... the day before
        {"2024-04-09T12:00:00", 120, 0, true},      // ... on a day still to come: last year's
        {"2025-01-01T12:00:00", 366, 0, true},      // ... on the last day of the leap year before
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.today << " after day " << c.lastDay << " of " << c.lastYear);
        std::vector<std::string> args{"--clock", c.today, "--set-pref",
                                      "LastReceiveReward=" + std::to_string(c.lastDay)};
        if (c.lastYear)
            args.insert(args.end(), {"--set-pref", "LastReceiveRewardYear=" + std::to_string(c.lastYear)});
        test::Harness h(args);
        EXPECT_EQ(DaiyReward::IsDue(), c.due);
    }
}

TEST(DailyReward, AStoredDayOutOfTheCycleReadsAsDayOne) {
    for (int stored : {0, 8, -3}) {
        SCOPED_TRACE(stored);
        std::vector<std::string> args = NeverClaimed();
        args.insert(args.end(), {"--set-pref", "CurrentReward=" + std::to_string(stored)});
        test::Harness h(args);
        h.wait(5.1);
        EXPECT_EQ(OpenAt(h, "2024-01-01T10:00:00"), Json({1, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(DailyReward, TheBackKeyClosesThePanelButNotUnderTheRewardPopup) {
    test::Harness h(NeverClaimed());
    h.wait(5.1);
    OpenAt(h, "2024-01-01T10:00:00");
    h.key("escape");
    h.wait(0.3);
    EXPECT_EQ(h.dump()["panels"], Json::array());

    OpenAt(h, "2024-01-01T10:00:00");
    const RewardGame first =
        UICanvas::Instance->dailyreward.get()->get<DaiyReward>()->listReward.rewards.at(0);
    ASSERT_EQ(first.rewardType, RewardType::Coin) << "the catalogue's day 1";
    const int coins = ControlPlayerUser::Instance->player.coint;
    h.run("click " + Claim(1) + "\nwait " + std::to_string(kSettle));
    h.key("escape");  // collects the popup's coins; the daily panel stays until they are collected
    h.wait(0.3);
    EXPECT_EQ(h.dump()["panels"], Json::array({"DaiyReward", "ShowReward"}));
    h.wait(kCollected);
    EXPECT_EQ(h.dump()["panels"], Json::array());
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, coins + first.rewardAmount) << "credited once";
}

}  // namespace
