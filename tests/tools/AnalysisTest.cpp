#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "board/rules/Solver.h"

namespace {

using rules::CoverGraph;
using rules::Solver;
using rules::Verdict;
using tools_test::MapOf;
using tools_test::ReplayThroughRules;

// A tower of seven cards (ids 5 to 11, id 11 on top) standing over four base cards (ids 0 to 3), and one
// card (id 4) free beside it. The tower must be taken top down; the base opens only when it is gone.
MapData TowerMap() {
    std::vector<MapPosition> p{{1, 0, 0, 0}, {3, 0, 0, 0}, {1, 2, 0, 0}, {3, 2, 0, 0}, {6, 1, 0, 0}};
    for (int z = 1; z <= 7; ++z) p.push_back({2, 1, z, 0});
    return MapOf(p);
}

constexpr int A = 0, B = 1, C = 2, D = 3;

// Tower top down A B C D A B C, the side card D, the base A B C D: after six tower cards the tank holds
// A A B B C D and both free cards (tower C, side D) make a seventh without a triple, whatever the order.
const std::vector<int> kLostDeal{A, B, C, D, D, C, B, A, D, C, B, A};
// Tower top down A A A B B B C, the side card C, the base C D D D: three triples off the tower, then C C C
// and D D D.
const std::vector<int> kWonDeal{C, D, D, D, C, C, B, B, B, A, A, A};

TEST(LevelAnalysis, DecidesTheHandMadeDealsBothWays) {
    const MapData map = TowerMap();
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const CoverGraph g(cards);
    Solver solver(g, cards, 100000);

    const rules::SearchResult won = solver.solve(kWonDeal);
    EXPECT_EQ(won.verdict, Verdict::Solvable);
    EXPECT_EQ(ReplayThroughRules(map, kWonDeal, won.line), rules::Finish::Win);
    EXPECT_TRUE(tools_test::RulesOracle().Solvable(map, kWonDeal));

    EXPECT_EQ(solver.solve(kLostDeal).verdict, Verdict::Unsolvable);
    EXPECT_FALSE(tools_test::RulesOracle().Solvable(map, kLostDeal));
}

TEST(LevelAnalysis, HumanLikePlayerTakesPairsThenTheFreestCard) {
    const MapData map = TowerMap();
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const CoverGraph g(cards);

    const rules::HumanGame won = rules::PlayHumanLike(g, cards, kWonDeal);
    EXPECT_TRUE(won.won);
    // The tower first (it uncovers, the side card does not); its last card uncovers the base; then the C
    // in the base pairs the C waiting in the tank before the side C, by the lower id.
    EXPECT_THAT(won.line, testing::ElementsAre(11, 10, 9, 8, 7, 6, 5, 0, 4, 1, 2, 3));
    EXPECT_EQ(ReplayThroughRules(map, kWonDeal, won.line), rules::Finish::Win);

    const rules::HumanGame lost = rules::PlayHumanLike(g, cards, kLostDeal);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.taps, 7);
    EXPECT_EQ(ReplayThroughRules(map, kLostDeal, lost.line), rules::Finish::Lose);
}

TEST(LevelAnalysis, SearchPastItsBudgetIsUndecidedNotLost) {
    const MapData map = TowerMap();
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const CoverGraph g(cards);
    Solver solver(g, cards, 3);
    EXPECT_EQ(solver.solve(kLostDeal).verdict, Verdict::Undecided);
    EXPECT_EQ(solver.solve(kWonDeal).verdict, Verdict::Undecided);
}

// Three towers of seven side by side: only the three tops are ever free, so deals are won and lost.
MapData ThreeTowers() {
    std::vector<MapPosition> p;
    for (int t = 0; t < 3; ++t)
        for (int z = 0; z < 7; ++z) p.push_back({2 * t, 0, z, 0});
    return MapOf(p);
}

TEST(LevelAnalysis, AgreesWithAPlainSearchThroughTheRulesOnEveryDeal) {
    const MapData map = ThreeTowers();
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const CoverGraph g(cards);
    Solver solver(g, cards, 1000000);
    rules::AnalysisOptions options;
    options.deals = 60;
    options.seed = 40;

    int solvable = 0, unsolvable = 0;
    for (int k = 0; k < options.deals; ++k) {
        const std::vector<int> faces = rules::DealFaces(map, options.seed + k);
        const rules::SearchResult r = solver.solve(faces);
        const bool oracle = tools_test::RulesOracle().Solvable(map, faces);
        ASSERT_NE(r.verdict, Verdict::Undecided) << "deal " << k;
        EXPECT_EQ(r.verdict == Verdict::Solvable, oracle) << "deal " << k;
        if (r.verdict == Verdict::Solvable) {
            EXPECT_EQ(ReplayThroughRules(map, faces, r.line), rules::Finish::Win) << "deal " << k;
            ++solvable;
        } else {
            ++unsolvable;
        }
    }
    // The map is only a fair test if it produces both outcomes.
    ASSERT_GT(solvable, 0);
    ASSERT_GT(unsolvable, 0);

    const rules::MapReport report = rules::AnalyseMap(map, options);
    EXPECT_EQ(report.solvable, solvable);
    EXPECT_EQ(report.unsolvable, unsolvable);
    EXPECT_EQ(report.undecided, 0);
    EXPECT_EQ(report.unsolvableSeeds.size(), static_cast<std::size_t>(unsolvable));
    EXPECT_LE(report.humanWins, report.solvable);
}

// The bitmask board must free exactly the cards the game's live cover test frees, move after move.
TEST(LevelAnalysis, FreeCardsMatchTheGamesCoverTestThroughAWholeGame) {
    for (int level : {1, 60, 300, 600}) {
        const MapData map = content::LoadMapFile(tools_test::AssetMapPath(level));
        const std::vector<CardData> cards = rules::CardsFromMap(map);
        const CoverGraph g(cards);
        const std::vector<int> faces = rules::DealFaces(map, 7);
        const rules::HumanGame game = rules::PlayHumanLike(g, cards, faces);

        GameModel model = tools_test::ModelWithFaces(map, faces);
        rules::PlayState s(g);
        for (int id : game.line) {
            for (int c = 0; c < g.count; ++c)
                ASSERT_EQ(s.free.test(c), !model.gameBroad.listCard[c].isRemoved && model.isCanClick(c))
                    << "level " << level << ", card " << c;
            s.take(g, id, faces[id]);
            model.gameBroad.listCard[id].isRemoved = true;
        }
    }
}

TEST(LevelAnalysis, DealsAsTheGameDealsWithTheTutorialFinished) {
    const MapData map = content::LoadMapFile(tools_test::AssetMapPath(1));
    GameModel model;
    rules::SeededRandom random(123);
    model.RandomMapData(map, rules::DealMode{true, 1}, random);
    std::vector<int> faces;
    for (const CardData& c : model.gameBroad.listCard) faces.push_back(c.index);
    EXPECT_EQ(rules::DealFaces(map, 123), faces);
    EXPECT_NE(rules::DealFaces(map, 123), rules::TutorialFaces(map));
}

TEST(LevelAnalysis, GradesFollowTheHumanLikeWinShare) {
    struct Case {
        int wins;
        int rate;
        int grade;
    };
    for (const Case& c : {Case{100, 100, 1}, Case{85, 85, 1}, Case{84, 84, 2}, Case{65, 65, 2},
                          Case{50, 50, 3}, Case{30, 30, 4}, Case{24, 24, 5}, Case{0, 0, 5}}) {
        rules::MapReport r;
        r.deals = 100;
        r.humanWins = c.wins;
        EXPECT_EQ(rules::WinRateOf(r), c.rate) << c.wins;
        EXPECT_EQ(rules::GradeOf(r), c.grade) << c.wins;
    }
}

}  // namespace
