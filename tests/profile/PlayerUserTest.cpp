/*
 * Checks the profile record by itself, without an engine or a store: its JSON text, the rules for
 * results, levels and packs, and the merge with a cloud copy. A won level goes into the result
 * list, from which stars and finished packs are counted, and may open the next level. The merge
 * changes the local profile in place and reports each newly gained unlock id through a callback.
 * Its steps run in a fixed order, and a callback that throws leaves the earlier ones done.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "profile/PlayerUser.h"

namespace {

// Time and score default to 0, so cases about stars and levels can leave them out.
ResultPlaying won(int mapID, int star, float timePlay = 0, int score = 0) {
    return {mapID, star, timePlay, score};
}

PlayerUser withResults(std::initializer_list<int> levels, int star = 1) {
    PlayerUser p;
    for (int l : levels) p.listResult.push_back(won(l, star));
    return p;
}

PlayerUser withLevels(int from, int to, int star = 1) {
    PlayerUser p;
    for (int l = from; l <= to; ++l) p.listResult.push_back(won(l, star));
    return p;
}

// Pins the names, order and defaults of the whole record. Stored profiles are read by these names,
// odd spellings included, so renaming a member would make existing saves lose its value.
TEST(PlayerUser, TheDefaultProfileText) {
    EXPECT_EQ(
        eng::writeJson(PlayerUser{}),
        R"({"PlayerName":"","PlayerID":"","avartarID":0,"tilesID":1,"backGroundID":0,)"
        R"("languageCode":"English","coint":100,"hintCount":99,"shufflecount":99,"undoCount":99,)"
        R"("ads_inter_delay":100,"Packselected":0,"LevelSelected":1,"MaxLevelUnlockted":1,"listResult":[],)"
        R"("playerSetting":{"fxVolume":0.5,"soundMusicVolum":0.5,"isMuteFx":false,"isMuteSound":false,)"
        R"("isNoti":true},"statictics":{"gamePlayed":0,"gameWon":0,"winningStreak":0,"bestMoves":0,)"
        R"("bestTimes":0.0,"bestScore":0,"cumulativeScore":0,"totalScore":0,"lastGamewinstreak":0},)"
        R"("NextTimeOpenReward":0.0,"listTileUnlock":[],"listbackgroundUnlock":[],)"
        R"("timeCountDownLuckywheel":0.0,"IsFinishTutorial":false,"reviveMoneyCount":1,"showadsTime":0})");
}

TEST(PlayerUser, AFullProfileReadsBackEqual) {
    PlayerUser p = withLevels(1, 70, 2);
    p.PlayerName = "Lê Hoa";
    p.coint = -20;
    p.listTileUnlock = {1, 3};
    p.listbackgroundUnlock = {2};
    // Values such as 0.3f and 41.2f have no exact decimal form. The comparison is for equality, so
    // the text must carry enough digits to give back the very same float.
    p.playerSetting.fxVolume = 0.3f;
    p.statictics.bestTimes = 12.75f;
    p.listResult[4].timePlay = 41.2f;
    p.timeCountDownLuckywheel = 7199.98f;
    p.IsFinishTutorial = true;
    EXPECT_EQ(eng::readJson<PlayerUser>(eng::writeJson(p)), p);
}

TEST(PlayerUser, AnOlderRecordLoadsWithDefaultsForWhatItLacks) {
    // An old build: no settings record, no lucky wheel, an extra member since dropped.
    auto p = eng::readJson<PlayerUser>(
        R"({"PlayerName":"Old","coint":250,"LevelSelected":4,"MaxLevelUnlockted":4,)"
        R"("listResult":[{"mapID":1,"star":3},{"mapID":2,"star":2,"timePlay":30.5,"extra":true}],)"
        R"("listTileUnlock":[2],"removedMember":{"x":1}})");
    PlayerUser expected;
    expected.PlayerName = "Old";
    expected.coint = 250;
    expected.LevelSelected = 4;
    expected.MaxLevelUnlockted = 4;
    expected.listResult = {won(1, 3), won(2, 2, 30.5f)};
    expected.listTileUnlock = {2};
    EXPECT_EQ(p, expected);
    EXPECT_TRUE(p.playerSetting.isNoti);
    EXPECT_EQ(p.reviveMoneyCount, 1);
}

// A repeated win updates the one entry of its level. Winning level 5 with 2 stars in 40 and then
// with 3 stars in 20 leaves 3 stars, but time 40 and score 100 from the first win.
TEST(PlayerUser, AResultKeepsTheBestStarsAndItsFirstTimeAndScore) {
    struct Case {
        std::vector<ResultPlaying> wins;
        ResultPlaying expected;
    };
    const Case cases[] = {
        {{won(5, 2, 40, 100)}, won(5, 2, 40, 100)},
        {{won(5, 2, 40, 100), won(5, 3, 20, 300)}, won(5, 3, 40, 100)},
        {{won(5, 2), won(5, 3), won(5, 1)}, won(5, 3)},
        {{won(5, 0), won(5, 0)}, won(5, 0)},
    };
    for (const auto& c : cases) {
        PlayerUser p;
        p.LevelSelected = 5;
        p.MaxLevelUnlockted = 5;
        for (const auto& w : c.wins) p.AddResult(w);
        ASSERT_EQ(p.listResult.size(), 1u);
        EXPECT_EQ(p.listResult[0], c.expected);
        EXPECT_EQ(p.GetStartByLevel(5), c.expected.star);
        // A win with 0 stars still counts as a result, so GetStartByLevel returning 0 does not
        // tell an unplayed level from a starless one. This call does.
        EXPECT_TRUE(p.CheckHaveResult(5));
        // The win has just opened level 6, but an open level without a result does not count.
        EXPECT_FALSE(p.CheckHaveResult(6));
    }
}

// The highest open level goes up by one when the selected level is at or above it, whatever level
// the result names. Selected 8 with 8 open gives 9, while selected 5 with 8 open changes nothing.
TEST(PlayerUser, OnlyWinningTheHighestOpenLevelOpensTheNext) {
    struct Case {
        int selected, maxBefore, mapID, maxAfter;
    };
    const Case cases[] = {
        {5, 8, 5, 8},
        {8, 8, 8, 9},
        {9, 8, 9, 9},  // past the highest open level still opens one more
        // The test is on the selected level, not the result's level.
        {8, 8, 3, 9},
        {3, 8, 8, 8},
    };
    for (const auto& c : cases) {
        PlayerUser p;
        p.LevelSelected = c.selected;
        p.MaxLevelUnlockted = c.maxBefore;
        p.AddResult(won(c.mapID, 1));
        EXPECT_EQ(p.MaxLevelUnlockted, c.maxAfter) << c.selected << " " << c.maxBefore << " " << c.mapID;
        // Opening a level does not select it, so moving on to the next level is a separate step
        // for the caller.
        EXPECT_EQ(p.LevelSelected, c.selected);
    }
}

// Pack n holds levels 60n + 1 to 60n + 60, counting packs from 0. Levels 60 and 61 therefore fall
// in packs 0 and 1, and 120 and 121 in packs 1 and 2.
TEST(PlayerUser, StarsAndPacksCountLevelsSixtyToAPack) {
    PlayerUser p = withResults({1, 60, 61, 120, 121}, 2);
    // The second result is level 60. Its extra star makes pack 0 differ from pack 1, with 2 + 3 =
    // 5 against 2 + 2 = 4.
    p.listResult[1].star = 3;
    EXPECT_EQ(p.GetTotalStartInpack(0), 5);  // 1 and 60
    EXPECT_EQ(p.GetTotalStartInpack(1), 4);  // 61 and 120
    EXPECT_EQ(p.GetTotalStartInpack(2), 2);  // 121
    EXPECT_EQ(p.GetTotalStartInpack(3), 0);
    EXPECT_EQ(p.GetAllStartArchieve(), 11);
    EXPECT_EQ(PlayerUser{}.GetAllStartArchieve(), 0);
    EXPECT_EQ(p.GetStartByLevel(61), 2);
    EXPECT_EQ(p.GetStartByLevel(2), 0);
}

TEST(PlayerUser, APackIsFinishedWithExactlySixtyResultsInItsRange) {
    struct Case {
        PlayerUser p;
        int pack;
        bool finished;
    };
    // Levels 2 to 61 make sixty results in all, but 59 fall in pack 0 and one in pack 1, so
    // neither is finished. Pack 9 runs from 541 to 600 and counts as finished without a single
    // star.
    const Case cases[] = {
        {withLevels(1, 59), 0, false},  {withLevels(1, 60), 0, true},
        {withLevels(2, 61), 0, false},  // 61 belongs to pack 1
        {withLevels(2, 61), 1, false},  {withLevels(61, 120), 1, true},
        {withLevels(1, 120), 0, true},  {withLevels(1, 120), 1, true},
        {withLevels(1, 120), 2, false}, {withLevels(541, 600, 0), 9, true},  // stars do not matter
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.p.FinishPack(c.pack), c.finished)
            << c.p.listResult.front().mapID << ".." << c.p.listResult.back().mapID << " pack " << c.pack;
}

TEST(PlayerUser, CountersAndUnlockListsTakeWhatTheyAreGiven) {
    PlayerUser p;
    p.AddHint(1);
    // A negative amount spends: 99 - 99 = 0.
    p.AddUndo(-99);
    p.AddShuffle(2);
    p.AddTiles(3);
    p.AddTiles(3);  // no test for an id already there
    p.AddBackGround(4);
    p.SetTileID(3);
    p.SetBackGroundID(4);
    EXPECT_EQ(p.hintCount, 100);
    EXPECT_EQ(p.undoCount, 0);
    EXPECT_EQ(p.shufflecount, 101);
    // Adding by hand keeps a repeated id, unlike the cloud merge, which skips ids already in the
    // list.
    EXPECT_EQ(p.listTileUnlock, (std::vector<int>{3, 3}));
    EXPECT_EQ(p.listbackgroundUnlock, (std::vector<int>{4}));
    EXPECT_EQ(p.tilesID, 3);
    EXPECT_EQ(p.backGroundID, 4);
}

// Each counter takes the larger of the two sides and does not add them up, so merging the same
// copy again changes nothing. A debt of -20 is lifted to the cloud's 0.
TEST(PlayerUserMerge, CountsKeepTheLargerValue) {
    struct Case {
        int local, cloud, merged;
    };
    for (const Case& c : {Case{50, 120, 120}, Case{200, 120, 200}, Case{-20, 0, 0}}) {
        PlayerUser local, cloud;
        local.coint = local.hintCount = local.shufflecount = local.undoCount = c.local;
        cloud.coint = cloud.hintCount = cloud.shufflecount = cloud.undoCount = c.cloud;
        // Empty callbacks will do here because the cloud copy has no unlock ids to report.
        local.MergeCloud(cloud, {}, {});
        EXPECT_EQ(local.coint, c.merged);
        EXPECT_EQ(local.hintCount, c.merged);
        EXPECT_EQ(local.shufflecount, c.merged);
        EXPECT_EQ(local.undoCount, c.merged);
    }
}

// Cloud progress needs both an open level at least as high as the local one and strictly more
// results. With 11 open and 10 results here, 11 and 11 is taken, but 13 and 10 is not.
TEST(PlayerUserMerge, CloudProgressIsTakenOnlyWhenAheadInOpenLevelAndResults) {
    struct Case {
        int localMax, localResults, cloudMax, cloudResults;
        bool taken;
    };
    const Case cases[] = {
        {11, 10, 13, 12, true},  {11, 10, 13, 9, false},
        {11, 10, 11, 11, true},   // an equal open level is enough
        {11, 10, 13, 10, false},  // as many results is not
        {11, 10, 10, 12, false},
    };
    for (const auto& c : cases) {
        PlayerUser local = withLevels(1, c.localResults, 1);
        local.MaxLevelUnlockted = c.localMax;
        local.LevelSelected = 7;
        // The cloud has 3 stars against 1 on every level they share. When its progress is taken,
        // the best of both sides is therefore exactly the cloud's list, which lets the check below
        // compare with one source.
        PlayerUser cloud = withLevels(1, c.cloudResults, 3);
        cloud.MaxLevelUnlockted = c.cloudMax;
        cloud.LevelSelected = 12;
        // The merge works in place, so the untouched state has to be copied first.
        const PlayerUser before = local;
        local.MergeCloud(cloud, {}, {});
        const PlayerUser& source = c.taken ? cloud : before;
        EXPECT_EQ(local.MaxLevelUnlockted, source.MaxLevelUnlockted) << c.cloudMax << "/" << c.cloudResults;
        EXPECT_EQ(local.listResult, source.listResult) << c.cloudMax << "/" << c.cloudResults;
        EXPECT_EQ(local.LevelSelected, source.LevelSelected) << c.cloudMax << "/" << c.cloudResults;
    }
}

// A copy ahead in levels never takes away a level won here, nor stars of one (fuzz/cloudcopy.cpp holds every
// merge to it).
TEST(PlayerUserMerge, CloudProgressKeepsEveryLocalResultAtItsBest) {
    struct Case {
        std::vector<ResultPlaying> local, cloud, merged;
    };
    // In the first case level 1 keeps its 3 local stars and level 2 is gained. In the second,
    // level 5 was won here alone and is placed after the cloud's levels. The third takes the
    // better side level by level.
    const Case cases[] = {
        {{won(1, 3)}, {won(1, 1), won(2, 1)}, {won(1, 3), won(2, 1)}},
        {{won(5, 2)}, {won(1, 1), won(2, 1)}, {won(1, 1), won(2, 1), won(5, 2)}},
        {{won(1, 1), won(3, 3)}, {won(1, 2), won(2, 2), won(3, 0)}, {won(1, 2), won(2, 2), won(3, 3)}},
    };
    for (const auto& c : cases) {
        PlayerUser local, cloud;
        local.listResult = c.local;
        // Open level 6 against 7, and a cloud list one entry longer in each case, meet both
        // conditions for taking the cloud's progress.
        local.MaxLevelUnlockted = 6;
        cloud.listResult = c.cloud;
        cloud.MaxLevelUnlockted = 7;
        local.MergeCloud(cloud, {}, {});
        EXPECT_EQ(local.MaxLevelUnlockted, 7);
        EXPECT_EQ(local.listResult, c.merged) << eng::writeJson(local);
    }
}

TEST(PlayerUserMerge, OtherFieldsStayLocalAndTheTutorialFlagOnlyRises) {
    PlayerUser local;
    local.PlayerName = "Local";
    local.avartarID = 2;
    local.tilesID = 3;
    local.languageCode = "Vietnamese";
    local.playerSetting.isNoti = false;
    local.IsFinishTutorial = true;
    PlayerUser cloud;
    cloud.PlayerName = "Cloud";
    cloud.showadsTime = 40;
    const PlayerUser before = local;
    local.MergeCloud(cloud, {}, {});
    // Comparing the whole record also covers fields not set above, such as showadsTime, where the
    // cloud's 40 is larger but does not win.
    EXPECT_EQ(local, before);

    PlayerUser fresh;
    PlayerUser tutored;
    tutored.IsFinishTutorial = true;
    // The flag is set if either side has it. The first half showed a finished tutorial surviving
    // an unfinished cloud copy, and this is the other direction.
    fresh.MergeCloud(tutored, {}, {});
    EXPECT_TRUE(fresh.IsFinishTutorial);
}

TEST(PlayerUserMerge, UnlockListsGainTheMissingIdsInOrderAndTellTheCatalogues) {
    PlayerUser local, cloud;
    local.listTileUnlock = {1, 2};
    // Id 1 is already owned, and the second 3 finds the first one just added, so 3 and 5 are
    // gained and each is reported once.
    cloud.listTileUnlock = {1, 3, 5, 3};
    local.listbackgroundUnlock = {};
    cloud.listbackgroundUnlock = {4, 0};
    std::vector<int> tiles, backgrounds;
    local.MergeCloud(
        cloud, [&](int id) { tiles.push_back(id); }, [&](int id) { backgrounds.push_back(id); });
    EXPECT_EQ(local.listTileUnlock, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(tiles, (std::vector<int>{3, 5}));
    // The cloud's order is kept without sorting, and 0 is an id like the others.
    EXPECT_EQ(local.listbackgroundUnlock, (std::vector<int>{4, 0}));
    EXPECT_EQ(backgrounds, (std::vector<int>{4, 0}));
}

// Shows the order of the steps: counters first, then tile ids one at a time, then backgrounds.
// Nothing is rolled back, so a caller that catches the exception holds a partly merged profile.
TEST(PlayerUserMerge, AFailingCatalogueStopsTheMergeKeepingWhatCameBefore) {
    PlayerUser local, cloud;
    local.coint = 10;
    cloud.coint = 500;
    cloud.listTileUnlock = {2, 3, 4};
    cloud.listbackgroundUnlock = {7};
    auto failOnThree = [](int id) {
        if (id == 3) throw std::out_of_range("no tile set 3 in the catalogue");
    };
    EXPECT_THROW(local.MergeCloud(cloud, failOnThree, {}), std::out_of_range);
    EXPECT_EQ(local.coint, 500);
    // An id joins the list before its callback runs, so the failing 3 is in it, while 4 was not
    // reached.
    EXPECT_EQ(local.listTileUnlock, (std::vector<int>{2, 3}));
    EXPECT_TRUE(local.listbackgroundUnlock.empty());
}

}  // namespace
