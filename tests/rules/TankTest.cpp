/*
 * Exercises the tank that collects tapped cards, the check for the end of a game, and the hint.
 * Faces are written as letters, and Game plays a string of them into the tank by marking each card
 * removed and inserting it. Inserting does not match: a triple stays in the tank until
 * CheckMatchAndRemove is called, which lets the tests look at the states in between. The tank
 * keeps two lists of card ids, listSeleted in entry order and listOrder in slot order, and both
 * must hold the same cards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RulesTestSupport.h"
#include "board/rules/Hint.h"
#include "board/rules/Tank.h"

namespace {

using rules::Finish;
using rules_test::BoardWithFaces;
using rules_test::LogCapture;

// A is face 0, so "ABA" gives 0, 1, 0; Letters turns faces back the same way.
std::vector<int> FacesOf(const std::string& letters) {
    std::vector<int> faces;
    for (char c : letters) faces.push_back(c - 'A');
    return faces;
}

// Cards 0..n-1 show `entered` and have gone into the tank in that order (tapped); the cards after them show
// `board` and are still on the board.
struct Game {
    Game(const std::string& entered, const std::string& board) {
        // Ids run on through both strings: Game("AB", "C") has cards 0 and 1 in the tank and card
        // 2 on the board.
        model.gameBroad = BoardWithFaces(FacesOf(entered + board));
        for (int id = 0; id < static_cast<int>(entered.size()); ++id) Take(id);
    }
    int Take(int id) {
        // The caller marks the card as gone from the board; Undo clears the flag again. The result
        // is the slot the card was put in, counted from 0.
        model.gameBroad.listCard[id].isRemoved = true;
        return tank.Insert(id, model.gameBroad);
    }
    std::string Letters(const std::vector<int>& ids) const {
        std::string s;
        for (int id : ids) s += static_cast<char>('A' + model.gameBroad.listCard[id].index);
        return s;
    }
    // Cards of one face look alike here, so tests that care which of them sits where compare the
    // ids in listOrder instead.
    std::string Slots() const { return Letters(tank.listOrder); }

    GameModel model;
    Tank tank;
};

struct InsertCase {
    const char* entered;  // the tank's cards in entry order, then the tapped card last
    const char* slots;
    int lastSlot;
};

class TankInsert : public testing::TestWithParam<InsertCase> {};

TEST_P(TankInsert, PutsTheCardAfterTheLastOfItsFace) {
    const std::string entered = GetParam().entered;
    // The last letter starts on the board, so that its insertion alone can be checked. The string
    // must hold at least one letter, or the size less one would wrap around.
    Game game(entered.substr(0, entered.size() - 1), entered.substr(entered.size() - 1));
    const int last = static_cast<int>(entered.size()) - 1;
    EXPECT_EQ(game.Take(last), GetParam().lastSlot);
    EXPECT_EQ(game.Slots(), GetParam().slots);
    // Grouping by face moves cards only in the slots; the entry order stays as tapped, because
    // Undo relies on it.
    EXPECT_EQ(game.Letters(game.tank.listSeleted), entered);
}

// In "ABCBA" the first four cards stand as ABBC; the last A goes right behind the first one, into
// slot 1, and pushes the rest along to AABBC.
INSTANTIATE_TEST_SUITE_P(Table, TankInsert,
                         testing::Values(InsertCase{"A", "A", 0}, InsertCase{"ABA", "AAB", 1},
                                         InsertCase{"AABCB", "AABBC", 3}, InsertCase{"ABCD", "ABCD", 3},
                                         InsertCase{"ABCBA", "AABBC", 1}, InsertCase{"ABCC", "ABCC", 3},
                                         InsertCase{"AAAA", "AAAA", 3},
                                         InsertCase{"BACDEFGA", "BAACDEFG", 2}));

struct TripleCase {
    const char* entered;
    bool triple;
};

class TankTriple : public testing::TestWithParam<TripleCase> {};

TEST_P(TankTriple, FindsAnyFaceThreeTimes) {
    // Set up before the game, so a line logged while the cards are inserted would be counted too.
    LogCapture log;
    Game game(GetParam().entered, "");
    EXPECT_EQ(game.tank.CheckHaveTrippleIntank(game.model.gameBroad), GetParam().triple);
    EXPECT_EQ(log.Count("count =3 nè"), GetParam().triple ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TankTriple,
                         testing::Values(TripleCase{"", false}, TripleCase{"AA", false},
                                         TripleCase{"AAA", true}, TripleCase{"ABABA", true},
                                         TripleCase{"BCAAA", true}, TripleCase{"ABCABC", false},
                                         TripleCase{"ABCDEFG", false}, TripleCase{"AAAAB", true}));

TEST(TankMatch, FourOfAFaceMatchesTheFirstThreeInEntryOrder) {
    Game game("AAAA", "");
    // The given card only chooses the face. Card 3 is the fourth A, so it stays behind although
    // the match was asked for with it.
    EXPECT_EQ(game.tank.CheckMatchAndRemove(3, game.model.gameBroad), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(game.tank.listSeleted, std::vector<int>{3});
    EXPECT_EQ(game.tank.listOrder, std::vector<int>{3});
}

TEST(TankMatch, RemovesTheTripleFromBothListsAndTheRestClosesUp) {
    Game game("ABACAA", "");
    // Each A goes in behind the A before it, so cards 0, 2, 4 and 5 stand together ahead of B (1)
    // and C (3).
    ASSERT_EQ(game.tank.listOrder, (std::vector<int>{0, 2, 4, 5, 1, 3}));
    EXPECT_EQ(game.tank.CheckMatchAndRemove(5, game.model.gameBroad), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(game.tank.listSeleted, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(game.tank.listOrder, (std::vector<int>{5, 1, 3}));
}

TEST(TankMatch, OnlyTheFaceOfTheGivenCardAndOnlyWithThree) {
    Game game("AABAB", "");
    const Tank before = game.tank;
    EXPECT_TRUE(game.tank.CheckMatchAndRemove(2, game.model.gameBroad).empty());  // two B
    EXPECT_EQ(game.tank.listSeleted, before.listSeleted);
    EXPECT_EQ(game.tank.listOrder, before.listOrder);
    // The refused match for B left the lists untouched, so the three A are still there to be
    // taken.
    EXPECT_EQ(game.tank.CheckMatchAndRemove(1, game.model.gameBroad), (std::vector<int>{0, 1, 3}));
}

TEST(TankMatch, SixWithAPairAndASeventhOfThatFaceLeavesFour) {
    // The F stays on the board so that the game is not won, and seven cards with a triple among
    // them are not a loss either.
    Game game("AABCDE", "AF");
    game.Take(6);
    EXPECT_EQ(rules::CheckFinish(game.tank, game.model), Finish::None);
    EXPECT_EQ(game.tank.CheckMatchAndRemove(6, game.model.gameBroad), (std::vector<int>{0, 1, 6}));
    EXPECT_EQ(game.Slots(), "BCDE");
}

struct FinishCase {
    const char* name;
    const char* entered;
    const char* board;
    Finish finish;
};

class TankFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(TankFinish, EndCheck) {
    Game game(GetParam().entered, GetParam().board);
    EXPECT_EQ(rules::CheckFinish(game.tank, game.model), GetParam().finish);
}

// Nothing is matched before the check, so triples are still in the tank. Seven cards without a
// triple lose even when the board is empty, so a loss goes before a win; with a triple the same
// full tank wins on an empty board and plays on otherwise.
INSTANTIATE_TEST_SUITE_P(
    Table, TankFinish,
    testing::Values(FinishCase{"Playing", "ABCDEF", "A", Finish::None},
                    FinishCase{"SeventhWithoutTriple", "ABCDEFG", "A", Finish::Lose},
                    FinishCase{"SeventhMakesTriple", "AABCDEA", "F", Finish::None},
                    FinishCase{"EighthWhileTriplePending", "AABCDEAF", "G", Finish::None},
                    FinishCase{"BoardEmptyTankHolding", "AAB", "", Finish::Win},
                    FinishCase{"BoardEmptyFullTankWithTriple", "AAABBBC", "", Finish::Win},
                    FinishCase{"BoardEmptyFullTankNoTriple", "ABCDEFG", "", Finish::Lose}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TankFinish, EighthCardIsPlacedAfterTheSeventhSlot) {
    Game game("AABCDEA", "F");
    // The tank itself does not refuse an eighth card: it goes into slot 7, behind the seven
    // already there.
    EXPECT_EQ(game.Take(7), 7);
    EXPECT_EQ(game.tank.listOrder.size(), 8u);
}

TEST(TankUndo, TakesBackTheLastEnteredCardsInTurn) {
    Game game("AB", "C");
    EXPECT_EQ(game.tank.Undo(game.model.gameBroad), 1);
    EXPECT_FALSE(game.model.gameBroad.listCard[1].isRemoved);
    EXPECT_TRUE(game.model.gameBroad.listCard[0].isRemoved);
    EXPECT_EQ(game.tank.listOrder, std::vector<int>{0});
    EXPECT_EQ(game.tank.Undo(game.model.gameBroad), 0);
    EXPECT_FALSE(game.model.gameBroad.listCard[0].isRemoved);
    EXPECT_TRUE(game.tank.listOrder.empty());
    // With nothing left to take back the result is empty, not an error.
    EXPECT_EQ(game.tank.Undo(game.model.gameBroad), std::nullopt);
}

TEST(TankUndo, UndoesInEntryOrderNotSlotOrder) {
    Game game("ABA", "");
    // The slots hold 0, 2, 1, so taking the last slot would wrongly return card 1; card 2 entered
    // last.
    EXPECT_EQ(game.tank.Undo(game.model.gameBroad), 2);
    EXPECT_EQ(game.tank.listOrder, (std::vector<int>{0, 1}));
}

TEST(TankUndo, RefreshesTheBoardItReturnsTo) {
    GameModel model;
    // Built by hand because BoardWithFaces sets its cards too far apart to cover each other.
    CardData under, over;
    over.uniqueId = 1;
    over.position = {1, 1};
    over.layer = 1;
    model.gameBroad.listCard = {under, over};
    Tank tank;
    model.gameBroad.listCard[1].isRemoved = true;
    tank.Insert(1, model.gameBroad);
    model.gameBroad.RefreshSlot();
    // Checked first, so that the change seen after Undo comes from Undo, which refreshes the board
    // without a further call of RefreshSlot.
    ASSERT_TRUE(model.gameBroad.listCard[0].canClick);
    tank.Undo(model.gameBroad);
    EXPECT_FALSE(model.gameBroad.listCard[0].canClick);
    EXPECT_TRUE(model.gameBroad.listCard[1].canClick);
}

TEST(TankUndo, ReviveOfAFullTankReturnsTheLastThreeMostRecentFirst) {
    Game game("ABCDEFG", "");
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) back.push_back(*game.tank.Undo(game.model.gameBroad));
    EXPECT_EQ(back, (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(game.tank.listSeleted, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(game.Slots(), "ABCD");
    EXPECT_EQ(rules::CheckFinish(game.tank, game.model), Finish::None);
}

TEST(Tank, JsonHoldsBothLists) {
    Game game("ABA", "");
    // An ordered_json keeps members in the order they were added, so the whole text can be
    // compared.
    EXPECT_EQ(nlohmann::ordered_json(game.tank).dump(), R"({"listSeleted":[0,1,2],"listOrder":[0,2,1]})");
}

struct HintCase {
    const char* name;
    const char* entered;
    const char* board;
    std::vector<int> cards;  // board cards the hint takes, ids counted after the tank cards
    bool charge;
};

class HintChoice : public testing::TestWithParam<HintCase> {};

TEST_P(HintChoice, TakesWhatCompletesATriple) {
    Game game(GetParam().entered, GetParam().board);
    const rules::HintPlan plan = rules::FindHint(game.tank, game.model.gameBroad);
    EXPECT_EQ(plan.cards, GetParam().cards);
    EXPECT_EQ(plan.charge, GetParam().charge);
}

// In "BC" with "ABCBB" the board cards are 2 to 6 and the B among them 3, 5 and 6; the single B
// needs two more, so 3 and 5 are taken. A face held three times is no pair, so "AAABB" completes
// B. Finding too few cards is charged for a single but not for a pair.
INSTANTIATE_TEST_SUITE_P(
    Table, HintChoice,
    testing::Values(HintCase{"PairGetsOne", "AAB", "CACA", {4}, true},
                    HintCase{"SingleInFirstSlotGetsTwo", "BC", "ABCBB", {3, 5}, true},
                    HintCase{"EmptyTankTakesThreeOfTheFirstFace", "", "BABABBA", {0, 2, 4}, true},
                    HintCase{"SixDifferentDoNothing", "ABCDEF", "AABB", {}, false},
                    HintCase{"LastBoardCardCompletesThePair", "AA", "A", {2}, true},
                    HintCase{"PairMeansExactlyTwo", "AAABB", "ABB", {6}, true},
                    HintCase{"PairWithoutBoardCardDoesNothing", "AAB", "BCC", {}, false},
                    HintCase{"SingleWithTooFewOnBoardIsStillCharged", "BC", "BA", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HintChoice, EmptyTankStartsFromTheFirstCardStillOnTheBoard) {
    Game game("", "BABABBA");
    for (int id : {0, 2, 4}) game.model.gameBroad.listCard[id].isRemoved = true;  // matched earlier
    // Cards 1, 3, 5 and 6 are left as A, A, B, A, so the first face is now A and the B is passed
    // over.
    EXPECT_EQ(rules::FindHint(game.tank, game.model.gameBroad).cards, (std::vector<int>{1, 3, 6}));
}

TEST(HintChoice, PairWithoutBoardCardLogs) {
    LogCapture log;
    Game game("AAB", "BCC");
    rules::FindHint(game.tank, game.model.gameBroad);
    EXPECT_EQ(log.Count("c null nè"), 1);
    EXPECT_EQ(log.lines.back().first, rules::LogLevel::Error);
}

TEST(HintChoice, HintTakingTheLastCardsWins) {
    Game game("AA", "A");
    // FindHint only names the cards; the caller takes them. The three A are never matched here,
    // and the empty board wins with them still in the tank.
    for (int id : rules::FindHint(game.tank, game.model.gameBroad).cards) game.Take(id);
    EXPECT_EQ(rules::CheckFinish(game.tank, game.model), Finish::Win);
}

}  // namespace
