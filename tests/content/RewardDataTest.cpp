// The reward, wheel and reminder catalogues, read as JSON with the member names the game's records use
// (RewardGame: rewardType, rewardAmount, chest.listChest; LocalPushData: time, type, text).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ContentSupport.h"

namespace {

using contenttest::Json;
using contenttest::ReadAssetJson;
using contenttest::UnknownMembers;
using testing::IsEmpty;

// RewardType values.
constexpr int kCoin = 0, kHint = 1, kUndo = 2, kShuffle = 3, kChest = 4;
// TimeType Day.
constexpr int kDay = 3;

// One RewardGame: a known kind with a positive amount; a chest holds coins, hints, undos and shuffles in that
// order, the order in which the reward popup shows its four lines.
void ExpectReward(const Json& r, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(r.is_object());
    EXPECT_THAT(UnknownMembers(r, {"rewardType", "rewardAmount", "chest"}), IsEmpty());
    ASSERT_TRUE(r.contains("rewardType") && r["rewardType"].is_number_integer());
    const int type = r["rewardType"].get<int>();
    EXPECT_GE(type, kCoin);
    EXPECT_LE(type, kChest);
    ASSERT_TRUE(r.contains("rewardAmount") && r["rewardAmount"].is_number_integer());
    EXPECT_GT(r["rewardAmount"].get<int>(), 0);
    if (type != kChest) {
        EXPECT_TRUE(!r.contains("chest") || r["chest"].value("listChest", Json::array()).empty())
            << "contents on a reward that is not a chest are never given";
        return;
    }
    ASSERT_TRUE(r.contains("chest"));
    EXPECT_THAT(UnknownMembers(r["chest"], {"listChest"}), IsEmpty());
    const Json& list = r["chest"]["listChest"];
    ASSERT_EQ(list.size(), 4u);
    const int order[4] = {kCoin, kHint, kUndo, kShuffle};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("chest entry " + std::to_string(i));
        EXPECT_THAT(UnknownMembers(list[i], {"rewardType", "rewardAmount", "chest"}), IsEmpty());
        EXPECT_EQ(list[i].value("rewardType", -1), order[i]);
        EXPECT_GT(list[i].value("rewardAmount", 0), 0);
    }
}

TEST(DailyRewards, SevenDaysEndingInAChestOfCoinsHintsUndosAndShuffles) {
    const Json daily = ReadAssetJson("catalogue/daily_rewards.json");
    EXPECT_THAT(UnknownMembers(daily, {"rewards"}), IsEmpty());
    const Json& days = daily["rewards"];
    ASSERT_EQ(days.size(), 7u);
    for (std::size_t i = 0; i < days.size(); ++i) ExpectReward(days[i], "day " + std::to_string(i + 1));
    EXPECT_EQ(days[6].value("rewardType", -1), kChest);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NE(days[i].value("rewardType", -1), kChest) << "day " << i + 1;
}

TEST(LuckyWheel, EightPiecesThatCanAllComeUp) {
    const Json wheel = ReadAssetJson("catalogue/wheel.json");
    EXPECT_THAT(UnknownMembers(wheel, {"spinDuration", "pieces"}), IsEmpty());
    EXPECT_GT(wheel.value("spinDuration", 0), 0);
    const Json& pieces = wheel["pieces"];
    ASSERT_EQ(pieces.size(), 8u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_THAT(UnknownMembers(pieces[i], {"label", "chance", "reward"}), IsEmpty());
        EXPECT_FALSE(pieces[i].value("label", std::string()).empty());
        ASSERT_TRUE(pieces[i].contains("chance") && pieces[i]["chance"].is_number());
        // A piece of chance 0 is never chosen while another has a chance.
        EXPECT_GT(pieces[i]["chance"].get<double>(), 0.0);
        ExpectReward(pieces[i]["reward"], "reward");
    }
}

TEST(Reminders, EntryZeroAtThreeDaysAndEntryOneAtSevenDaysWithTextKeys) {
    const Json reminders = ReadAssetJson("catalogue/reminders.json");
    EXPECT_THAT(UnknownMembers(reminders, {"listData"}), IsEmpty());
    const Json& list = reminders["listData"];
    ASSERT_GE(list.size(), 2u);
    // The come-back analytics events name entry 0 a three-day and entry 1 a seven-day reminder.
    EXPECT_EQ(list[0].value("type", -1), kDay);
    EXPECT_EQ(list[0].value("time", 0.0), 3.0);
    EXPECT_EQ(list[1].value("type", -1), kDay);
    EXPECT_EQ(list[1].value("time", 0.0), 7.0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("reminder " + std::to_string(i));
        EXPECT_THAT(UnknownMembers(list[i], {"time", "type", "text"}), IsEmpty());
        EXPECT_GT(list[i].value("time", 0.0), 0.0);
        EXPECT_GE(list[i].value("type", -1), 0);
        EXPECT_LE(list[i].value("type", -1), kDay);
        EXPECT_FALSE(list[i].value("text", std::string()).empty());
    }
}

}  // namespace
