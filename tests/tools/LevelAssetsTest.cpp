/*
 * Tests the shipped level maps as a set: the file names in the folder, each board's shape and
 * size, the mirror symmetry, the tutorial board, and how difficulty moves within and between
 * packs. Apart from the folder listing, the tests read one shared list that is loaded on first use
 * and indexed by level number minus one. Most checks rely on figures stored in the maps, such as
 * the win rate. The tutorial test and the last test also play or search deals through the rules,
 * with fixed faces or seeds so that a result repeats.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <tuple>

#include "ToolsTestSupport.h"
#include "board/rules/Solver.h"
#include "lib/LevelGen.h"

namespace {

using tools_test::AssetMapPath;

std::vector<MapData> LoadAllLevels() {
    std::vector<MapData> maps;
    for (int level = 1; level <= content::kLevelCount; ++level)
        maps.push_back(content::LoadMapFile(AssetMapPath(level)));
    return maps;
}

// Loaded by the first test that asks and then shared. If a map fails to load, the exception leaves
// the static unset, so the next caller starts the whole load again.
const std::vector<MapData>& Levels() {
    static const std::vector<MapData> maps = LoadAllLevels();
    return maps;
}

TEST(LevelAssets, TheFolderHoldsExactlyTheSixHundredLevels) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tools_test::MapDataDir()))
        names.insert(entry.path().filename().string());
    // Comparing whole sets catches both a missing level and a stray entry, since the directory
    // iterator also lists subfolders and hidden files.
    std::set<std::string> expected;
    for (int level = 1; level <= content::kLevelCount; ++level)
        expected.insert("map_" + std::to_string(level) + ".json");
    EXPECT_EQ(names, expected);
}

// LoadMapFile validates against the board's eight layers; beyond that every level must fit a phone board,
// keep its cards of one layer apart, and carry its own number and measured figures.
TEST(LevelAssets, EveryLevelIsAValidPhoneSizedBoard) {
    ASSERT_EQ(Levels().size(), static_cast<std::size_t>(content::kLevelCount));
    for (int level = 1; level <= content::kLevelCount; ++level) {
        const MapData& map = Levels()[level - 1];
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(map.MapId, level);
        EXPECT_TRUE(rules::ValidateMap(map, content::kLayerCount, content::kGrid).empty());
        // Plans start at 30 cards and LevelGenTest accepts a candidate with nine tenths of its
        // plan, which gives 27, also the size of the tutorial board.
        EXPECT_GE(map.Positions.size(), 27u);
        EXPECT_LE(map.Positions.size(), 180u);
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        for (const MapPosition& p : map.Positions) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        // A position is the card's low corner and a card spans two grid units, so the board ends
        // at the largest coordinate plus 2.
        EXPECT_LE(maxX + 2, content::kMaxWidth);
        EXPECT_LE(maxY + 2, content::kMaxHeight);
        for (std::size_t i = 0; i < map.Positions.size(); ++i)
            for (std::size_t j = i + 1; j < map.Positions.size(); ++j) {
                const MapPosition &a = map.Positions[i], &b = map.Positions[j];
                // On one layer, cards at x 0 and 2 sit edge to edge, while 0 and 1 collide if
                // their y also differs by at most 1. Cards on different layers may overlap.
                EXPECT_FALSE(a.z == b.z && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1)
                    << "cards " << i << " and " << j << " overlap on layer " << a.z;
            }
        EXPECT_GE(map.WinRate, 0);
        EXPECT_LE(map.WinRate, 100);
        EXPECT_GE(map.dificult, 1);
        EXPECT_LE(map.dificult, 5);
    }
}

TEST(LevelAssets, GeneratedLayoutsAreMirrorSymmetric) {
    // Level 1 is the fixed tutorial board, so the symmetry is asked only from level 2 on.
    for (int level = 2; level <= content::kLevelCount; ++level) {
        const MapData& map = Levels()[level - 1];
        int maxX = 0;
        for (const MapPosition& p : map.Positions) maxX = std::max(maxX, p.x);
        std::set<std::tuple<int, int, int>> cells, mirrored;
        for (const MapPosition& p : map.Positions) {
            cells.emplace(p.x, p.y, p.z);
            // The mirror relies on the layout starting at x 0. With maxX 6, a card at 0 pairs with
            // one at 6, 2 with 4, and 3 with itself.
            mirrored.emplace(maxX - p.x, p.y, p.z);
        }
        EXPECT_EQ(cells, mirrored) << "level " << level;
    }
}

TEST(LevelAssets, FirstLevelIsTheTutorialBoard) {
    const MapData& map = Levels()[0];
    ASSERT_EQ(map.Positions.size(), 27u);
    const std::vector<int> faces = rules::TutorialFaces(map);
    GameModel model = tools_test::ModelWithFaces(map, faces);
    for (int id : {24, 25, 26}) {
        EXPECT_EQ(faces[id], 8);
        EXPECT_TRUE(model.isCanClick(id)) << id;
    }
    // The arrow shows 26, then 25, then 24: they lie in one row, in that order from left to right.
    const MapPosition &p24 = map.Positions[24], &p25 = map.Positions[25], &p26 = map.Positions[26];
    EXPECT_EQ(p24.y, p26.y);
    EXPECT_EQ(p25.y, p26.y);
    EXPECT_LT(p26.x, p25.x);
    EXPECT_LT(p25.x, p24.x);

    // The tutorial's taps are accepted and leave an empty tank; the rest of the board can be cleared, and a
    // player who simply takes pairs and the freest card clears it.
    EXPECT_EQ(tools_test::ReplayThroughRules(map, faces, {26, 25, 24}), rules::Finish::None);
    const std::vector<CardData> cards = rules::CardsFromMap(map);
    const rules::CoverGraph g(cards);
    // A search that runs out of this budget answers Undecided, which would fail the check below
    // just as an unsolvable board would.
    rules::Solver solver(g, cards, 100000);
    EXPECT_EQ(solver.solve(faces).verdict, rules::Verdict::Solvable);
    const rules::HumanGame human = rules::PlayHumanLike(g, cards, faces);
    EXPECT_TRUE(human.won);
    EXPECT_EQ(tools_test::ReplayThroughRules(map, faces, human.line), rules::Finish::Win);
}

// Both ends count, so 51 to 60 averages ten levels; last must not be below first.
double MeanWinRate(int first, int last) {
    double sum = 0;
    for (int level = first; level <= last; ++level) sum += Levels()[level - 1].WinRate;
    return sum / (last - first + 1);
}

TEST(LevelAssets, EveryPackStartsEasierThanTheLastOneEnded) {
    // Starts at pack 1 because the first pack has none before it. With 60 levels to a pack, level
    // 61 is compared with level 60, then the mean of 61 to 70 with that of 51 to 60.
    for (int pack = 1; pack < content::kLevelCount / content::kPackSize; ++pack) {
        const int first = pack * content::kPackSize + 1;
        SCOPED_TRACE("pack " + std::to_string(pack));
        EXPECT_LT(Levels()[first - 1].Positions.size(), Levels()[first - 2].Positions.size());
        EXPECT_GT(MeanWinRate(first, first + 9), MeanWinRate(first - 10, first - 1));
    }
    // Within a pack the levels get harder.
    for (int pack = 0; pack < content::kLevelCount / content::kPackSize; ++pack) {
        const int first = pack * content::kPackSize + 1;
        // A higher win rate means an easier level. The last window ends at first + 59, so a pack
        // must hold at least 60 levels for it to stay inside the pack and the list.
        EXPECT_GT(MeanWinRate(first, first + 19), MeanWinRate(first + 40, first + 59)) << "pack " << pack;
    }
}

// The hardest levels, dealt again: a perfect player still clears at least the floor share of them.
TEST(LevelAssets, TheHardestLevelsStayAboveTheSolvableFloor) {
    std::vector<int> levels(content::kLevelCount);
    std::iota(levels.begin(), levels.end(), 1);
    // Sorts level numbers by stored win rate, lowest first. Stability keeps the lower number ahead
    // on a tie, so the same three levels are picked on every run.
    std::stable_sort(levels.begin(), levels.end(),
                     [](int a, int b) { return Levels()[a - 1].WinRate < Levels()[b - 1].WinRate; });
    rules::AnalysisOptions options;
    options.deals = 40;
    options.seed = 9001;
    for (int k = 0; k < 3; ++k) {
        const rules::MapReport r = rules::AnalyseMap(Levels()[levels[k] - 1], options);
        EXPECT_GE(r.solvableShare(), content::kMinSolvableShare) << "level " << levels[k];
    }
}

}  // namespace
