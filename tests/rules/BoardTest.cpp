/*
 * Checks the rules of the card board: which cards are covered, how faces are dealt in triples, how
 * a shuffle moves them and when the board is finished. A map goes into RandomMapData, which makes
 * a card for each position, deals the faces and refreshes the free flags. ScriptedRandom feeds
 * chosen draws and records the ranges asked for, so a deal can be traced by hand; SeededRandom
 * serves the checks that must hold for many deals. The free flag canClick is a stored result that
 * goes stale when a card is taken, until RefreshSlot runs again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "RulesTestSupport.h"
#include "board/rules/GameModel.h"

namespace {

using rules::DealMode;
using rules_test::BoardWithFaces;
using rules_test::LogCapture;
using rules_test::ScriptedRandom;

CardData Card(int id, int x, int y, int layer) {
    CardData c;
    c.uniqueId = id;
    c.position = {x, y};
    c.layer = layer;
    return c;
}

// The default map id is not 1, the id the tutorial tests pass for the first level.
MapData MapOf(std::vector<MapPosition> positions, int mapId = 3) {
    MapData map;
    map.MapId = mapId;
    map.Positions = std::move(positions);
    return map;
}

// n cards of one group on layer 0, far apart.
MapData FlatMap(int n, int view = 0, int mapId = 3) {
    std::vector<MapPosition> positions;
    for (int i = 0; i < n; ++i) positions.push_back({3 * i, 0, 0, view});
    return MapOf(positions, mapId);
}

// Tutorial finished and a later level unlocked, so faces come from the random source and not from
// the fixed tutorial deal.
const DealMode kRandom{true, 5};

// A card to ask about, and whether the single card at (4, 4) on layer 1 should cover it.
struct CoverCase {
    int x, y, layer;
    bool covered;
};

class CoverRule : public testing::TestWithParam<CoverCase> {};

// A card is covered by one on a higher layer that is less than two steps away in both x and y.
// From (4, 4), the card at (3, 5) is one step off each way and covered, while (6, 4) is two steps
// off in x and free.
TEST_P(CoverRule, CardOnLayerOneAtFourFour) {
    const std::vector<CardData> cards{Card(0, 4, 4, 1)};
    const CoverCase& c = GetParam();
    EXPECT_EQ(GameBroad::checkCannotActive(cards, Card(1, c.x, c.y, c.layer)), c.covered)
        << c.x << "," << c.y << " layer " << c.layer;
}

// The last three rows overlap in x and y but lie on the same layer or a higher one, so only the
// layer keeps them free.
INSTANTIATE_TEST_SUITE_P(Table, CoverRule,
                         testing::Values(CoverCase{3, 3, 0, true}, CoverCase{4, 5, 0, true},
                                         CoverCase{5, 4, 0, true}, CoverCase{4, 4, 0, true},
                                         CoverCase{5, 5, 0, true}, CoverCase{3, 5, 0, true},
                                         CoverCase{6, 4, 0, false}, CoverCase{4, 2, 0, false},
                                         CoverCase{2, 2, 0, false}, CoverCase{5, 5, 1, false},
                                         CoverCase{4, 4, 1, false}, CoverCase{4, 4, 2, false}));

TEST(CoverRule, TakenCardsNoLongerCoverAndOwnRemovalIsIgnored) {
    std::vector<CardData> cards{Card(0, 0, 0, 0), Card(1, 1, 1, 1)};
    // The card asked about is in the list too, and does not cover itself.
    EXPECT_TRUE(GameBroad::checkCannotActive(cards, cards[0]));
    cards[1].isRemoved = true;
    EXPECT_FALSE(GameBroad::checkCannotActive(cards, cards[0]));
    cards[1].isRemoved = false;
    // Only the covering card's removal counts: the card asked about is still reported as covered
    // after it was taken itself.
    cards[0].isRemoved = true;
    EXPECT_TRUE(GameBroad::checkCannotActive(cards, cards[0]));
}

TEST(CoverRule, FarCoordinatesDoNotOverflow) {
    // The two x values differ by 4294967295, which does not fit an int; wrapped to 32 bits it
    // would be -1 and look like a neighbour one step away.
    const std::vector<CardData> cards{Card(0, 2147483647, 0, 1)};
    EXPECT_FALSE(GameBroad::checkCannotActive(cards, Card(1, -2147483647 - 1, 0, 0)));
}

TEST(RefreshSlot, SetsFreeFlagsOfBoardCardsOnly) {
    GameBroad board;
    // Two pairs: card 1 lies over card 0, and card 3 over card 2.
    board.listCard = {Card(0, 0, 0, 0), Card(1, 1, 0, 1), Card(2, 10, 0, 0), Card(3, 10, 1, 1)};
    board.listCard[2].canClick = true;  // covered, but already in the tank: keeps its last flag
    board.listCard[2].isRemoved = true;
    board.RefreshSlot();
    EXPECT_FALSE(board.listCard[0].canClick);
    EXPECT_TRUE(board.listCard[1].canClick);
    EXPECT_TRUE(board.listCard[2].canClick);
    EXPECT_TRUE(board.listCard[3].canClick);
    board.listCard[1].isRemoved = true;
    // Taking card 1 does not free card 0 by itself; its flag changes only with this refresh.
    board.RefreshSlot();
    EXPECT_TRUE(board.listCard[0].canClick);
}

TEST(GameModel, RandomMapDataBuildsCardsInMapOrder) {
    GameModel model;
    ScriptedRandom random;
    // Each position gives x, y, layer and view. Card 1 overlaps card 0 from the layer above, while
    // card 2 is out of its reach at x = 7.
    const MapData map = MapOf({{0, 0, 0, 4}, {1, 1, 1, 4}, {7, 2, 0, 4}}, 21);
    const auto& cards = model.RandomMapData(map, kRandom, random);
    EXPECT_EQ(model.CurrentMapId, 21);
    EXPECT_EQ(model.curMapData, map);
    ASSERT_EQ(cards.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cards[i].uniqueId, i);
        EXPECT_EQ(cards[i].position, (rules::GridPoint{map.Positions[i].x, map.Positions[i].y}));
        EXPECT_EQ(cards[i].layer, map.Positions[i].z);
        EXPECT_EQ(cards[i].viewIndex, 4);
        EXPECT_FALSE(cards[i].isRemoved);
    }
    // Refreshed as part of the build.
    EXPECT_FALSE(cards[0].canClick);
    EXPECT_TRUE(cards[1].canClick);
    EXPECT_TRUE(cards[2].canClick);
}

TEST(Dealing, DrawsBaseOnceThenThreePositionsAndAFacePerTriple) {
    GameModel model;
    // base offset 4; triple 1 takes positions 5, 0, 2 of what is left; face offset 8; triple 2: 0,0,0 face 0.
    ScriptedRandom random({4, 5, 0, 2, 8, 0, 0, 0, 0});
    const auto& cards = model.RandomMapData(FlatMap(6), kRandom, random);
    // The upper bounds are exclusive and a scripted value is added to the lower one: base 0 + 4 =
    // 4, then face 4 + 8 = 12 from {4, 13}. Each position draw has one card fewer to choose from,
    // and the base is not drawn again for the second triple.
    EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{
                                {0, 10}, {0, 6}, {0, 5}, {0, 4}, {4, 13}, {0, 3}, {0, 2}, {0, 1}, {4, 13}}));
    // Triple 1: card 5 out (0 1 2 3 4 left), then card 0 (1 2 3 4), then card 3.
    std::vector<int> faces;
    for (const auto& c : cards) faces.push_back(c.index);
    EXPECT_EQ(faces, (std::vector<int>{12, 4, 4, 12, 4, 12}));
}

TEST(Dealing, GroupsFollowFirstAppearance) {
    GameModel model;
    // Positions always 0; base 0; faces 7 then 3.
    ScriptedRandom random({0, 0, 0, 0, 7, 0, 0, 0, 3});
    // View 2 appears first, so its cards 0, 2 and 5 are dealt first and get face 7; cards 1, 3 and
    // 4 of view 0 then get face 3. One base serves both groups.
    const MapData map =
        MapOf({{0, 0, 0, 2}, {3, 0, 0, 0}, {6, 0, 0, 2}, {9, 0, 0, 0}, {12, 0, 0, 0}, {15, 0, 0, 2}});
    const auto& cards = model.RandomMapData(map, kRandom, random);
    std::vector<int> faces;
    for (const auto& c : cards) faces.push_back(c.index);
    EXPECT_EQ(faces, (std::vector<int>{7, 3, 7, 3, 3, 7}));
}

TEST(Dealing, NineCardsOfOneGroupGetThreeTriplesInsideOneWindow) {
    bool sawSharedFace = false;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        rules::SeededRandom random(seed);
        GameModel model;
        const auto& cards = model.RandomMapData(FlatMap(9), kRandom, random);
        std::map<int, int> counts;
        for (const auto& c : cards) ++counts[c.index];
        const auto [lo, hi] = std::minmax_element(
            cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
        ASSERT_GE(lo->index, 0) << "seed " << seed;
        // The base is at most 9 and a face at most 8 above it, hence 17 as the highest face and 8
        // as the widest spread.
        ASSERT_LE(hi->index, 17) << "seed " << seed;
        ASSERT_LE(hi->index - lo->index, 8) << "seed " << seed;
        // Tested as a multiple of three, since triples that draw the same face add up to 6 or 9
        // cards of it.
        for (const auto& [face, n] : counts) ASSERT_EQ(n % 3, 0) << "seed " << seed << " face " << face;
        sawSharedFace |= counts.size() < 3;
    }
    EXPECT_TRUE(sawSharedFace) << "two triples may share a face";
}

TEST(Dealing, SameSeedSameDeal) {
    MapData map = FlatMap(30);
    // Alternating views make two groups of fifteen, so the order of the groups is part of what
    // must repeat.
    for (int i = 0; i < 30; ++i) map.Positions[i].view = i % 2;
    std::vector<CardData> first, second;
    {
        rules::SeededRandom random(2024);
        GameModel model;
        // Copied into a vector outside the block, since the model and its cards end with the
        // block.
        first = model.RandomMapData(map, kRandom, random);
    }
    {
        rules::SeededRandom random(2024);
        GameModel model;
        second = model.RandomMapData(map, kRandom, random);
    }
    EXPECT_EQ(first, second);
}

TEST(Dealing, GroupRemainderStillGetsAFace) {
    GameModel model;
    // Base 0, then three positions and face 1 for the first triple, then two positions and face 5
    // for the two cards left over.
    ScriptedRandom random({0, 0, 0, 0, 1, 0, 0, 5});
    const auto& cards = model.RandomMapData(FlatMap(5), kRandom, random);
    EXPECT_EQ(random.calls.size(), 1u + 4u + 3u);
    EXPECT_EQ(cards[3].index, 5);
    EXPECT_EQ(cards[4].index, 5);
}

TEST(Dealing, TutorialGivesTheFixedFaces) {
    GameModel model;
    ScriptedRandom random;
    const auto& cards = model.RandomMapData(FlatMap(27, 0, 1), DealMode{false, 1}, random);
    // The fixed deal draws nothing at all, so the script can stay empty.
    EXPECT_TRUE(random.calls.empty());
    for (int i = 0; i < 27; ++i) EXPECT_EQ(cards[i].index, i / 3) << "card " << i;
    EXPECT_EQ(cards[0].index, 0);
    EXPECT_EQ(cards[26].index, 8);
}

TEST(Dealing, TutorialFacesOnlyWhileTheTutorialIsOpenOnLevelOne) {
    // Each mode breaks the tutorial's conditions differently: finished on level one, unfinished
    // but past it, or both finished and past it. A first draw of {0, 10} shows that the random
    // deal ran.
    const DealMode modes[] = {{true, 1}, {false, 2}, {true, 40}};
    for (const DealMode& mode : modes) {
        ScriptedRandom random;
        GameModel model;
        model.RandomMapData(FlatMap(27, 0, 1), mode, random);
        EXPECT_EQ(random.calls.front(), (std::pair<int, int>{0, 10}))
            << mode.IsFinishTutorial << " " << mode.MaxLevelUnlockted;
    }
}

TEST(Dealing, TutorialBeyondTwentySevenCardsKeepsFaceZero) {
    GameModel model;
    ScriptedRandom random;
    // The fixed faces run out after 9 triples, at card 26; cards 27 to 29 are left at face 0.
    const auto& cards = model.RandomMapData(FlatMap(30, 0, 1), DealMode{false, 1}, random);
    EXPECT_EQ(cards[26].index, 8);
    EXPECT_EQ(cards[29].index, 0);
}

TEST(ShuffleBoardView, ReDealsOnlyTheCardsOnTheBoard) {
    GameBroad board = BoardWithFaces({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
    for (int id : {3, 7, 11}) board.listCard[id].isRemoved = true;
    // Kept from before the first shuffle: the loop goes on shuffling the same board, so faces of
    // taken cards must survive all twenty rounds.
    const GameBroad before = board;
    bool changed = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        rules::SeededRandom random(seed);
        board.ShuffleBoardView(random);
        std::vector<int> onBoard, beforeOnBoard;
        for (std::size_t i = 0; i < board.listCard.size(); ++i) {
            const auto& now = board.listCard[i];
            const auto& was = before.listCard[i];
            EXPECT_EQ(now.position, was.position);
            EXPECT_EQ(now.layer, was.layer);
            if (now.isRemoved) {
                EXPECT_EQ(now.index, was.index) << "card " << i << " is in the tank";
            } else {
                onBoard.push_back(now.index);
                beforeOnBoard.push_back(was.index);
                // Gathered over all seeds, because a single shuffle may happen to leave the same
                // faces in place.
                changed |= now.index != was.index;
            }
        }
        std::sort(onBoard.begin(), onBoard.end());
        std::sort(beforeOnBoard.begin(), beforeOnBoard.end());
        EXPECT_EQ(onBoard, beforeOnBoard) << "every face keeps its count";
    }
    EXPECT_TRUE(changed);
}

TEST(ShuffleBoardView, ShufflesTheBoardFacesInListOrder) {
    GameBroad board = BoardWithFaces({10, 11, 12, 13});
    board.listCard[1].isRemoved = true;
    // Board faces 10 12 13; i=0 swaps with 2 -> 13 12 10; i=1 stays.
    ScriptedRandom random({2, 0});
    board.ShuffleBoardView(random);
    // Three cards are left on the board, and each step draws from its own place to the end. The
    // last card has nothing left to swap with, so there are two draws, not three.
    EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}}));
    EXPECT_EQ(board.listCard[0].index, 13);
    EXPECT_EQ(board.listCard[1].index, 11);
    EXPECT_EQ(board.listCard[2].index, 12);
    EXPECT_EQ(board.listCard[3].index, 10);
}

TEST(GameModel, IsEndWhenNoCardIsLeftOnTheBoardWhateverTheTankHolds) {
    GameModel model;
    model.gameBroad = BoardWithFaces({0, 0, 0, 1});
    EXPECT_FALSE(model.IsEnd());
    for (auto& c : model.gameBroad.listCard) c.isRemoved = true;  // 0 1 2 matched, 3 still in the tank
    EXPECT_TRUE(model.IsEnd());
    // A board without cards counts as finished too.
    model.gameBroad.listCard.clear();
    EXPECT_TRUE(model.IsEnd());
}

TEST(GameModel, IsCanClickUsesTheLiveCoverTest) {
    GameModel model;
    model.gameBroad.listCard = {Card(0, 0, 0, 0), Card(1, 1, 1, 1)};
    model.gameBroad.RefreshSlot();
    EXPECT_FALSE(model.isCanClick(0));
    model.gameBroad.listCard[1].isRemoved = true;  // taken, no refresh yet
    // The stored flag still says covered, while isCanClick works the cover out anew from the
    // cards.
    EXPECT_FALSE(model.gameBroad.listCard[0].canClick);
    EXPECT_TRUE(model.isCanClick(0));
}

TEST(GetCardData, MissLogsAndReturnsNone) {
    LogCapture log;
    GameModel model;
    model.gameBroad = BoardWithFaces({0, 1, 2});
    // The result points into listCard itself, not at a copy, so it must not be kept across a
    // change that reallocates the list.
    EXPECT_EQ(model.gameBroad.GetCardData(2), &model.gameBroad.listCard[2]);
    EXPECT_EQ(log.Count("cnull nè"), 0);
    EXPECT_EQ(model.gameBroad.GetCardData(3), nullptr);
    EXPECT_EQ(model.gameBroad.GetCardData(-1), nullptr);
    EXPECT_FALSE(model.isCanClick(9));
    // One line for each unknown id: 3, -1, and the 9 that isCanClick looked up.
    EXPECT_EQ(log.Count("cnull nè"), 3);
}

TEST(GetCardData, FindsCardsOutOfIdOrder) {
    GameBroad board = BoardWithFaces({0, 1, 2});
    // Card 0 now sits at place 2, so a lookup that took the id for a place in the list would
    // return card 2.
    std::swap(board.listCard[0], board.listCard[2]);
    ASSERT_NE(board.GetCardData(0), nullptr);
    EXPECT_EQ(board.GetCardData(0)->uniqueId, 0);
    EXPECT_EQ(board.GetCardData(0)->index, 0);
}

TEST(CardData, JsonHoldsEveryFieldInOrder) {
    CardData card;
    card.uniqueId = 4;
    card.index = 11;
    card.position = {-2, 7};
    card.layer = 3;
    card.viewIndex = 1;
    card.canClick = true;
    // ordered_json keeps the order in which fields are written; the plain json type sorts its keys
    // and would hide a change of order.
    EXPECT_EQ(nlohmann::ordered_json(card).dump(),
              R"({"uniqueId":4,"index":11,"position":{"x":-2,"y":7},"layer":3,"viewIndex":1,)"
              R"("canClick":true,"isRemoved":false})");
}

}  // namespace
