#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ToolsTestSupport.h"
#include "lib/LevelGen.h"

namespace {

// The committed maps are the generator's output for the default seed: making a few levels again into a
// temporary folder gives the same bytes.
TEST(LevelGen, RegeneratesTheCommittedMapsByteForByte) {
    // A folder of its own, so runs of several builds at once do not share it.
    std::string pattern = (std::filesystem::temp_directory_path() / "levelgen_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    for (int level : {1, 2, 61, 125, 600}) {
        const std::string path = (dir / ("map_" + std::to_string(level) + ".json")).string();
        content::WriteTextFile(path,
                               content::MapText(content::GenerateLevel(level, content::GenOptions{}).map));
        EXPECT_EQ(content::ReadTextFile(path), content::ReadTextFile(tools_test::AssetMapPath(level)))
            << "level " << level;
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelGen, TheSeedChoosesTheLayouts) {
    content::GenOptions a, b;
    b.seed = a.seed + 1;
    EXPECT_NE(content::GenerateLevel(5, a).map.Positions, content::GenerateLevel(5, b).map.Positions);
    // The tutorial board is fixed.
    EXPECT_EQ(content::GenerateLevel(1, a).map.Positions, content::GenerateLevel(1, b).map.Positions);
}

TEST(LevelGen, ThePlanGrowsThroughEachPackAndEasesAtItsStart) {
    for (int level = 1; level <= content::kLevelCount; ++level) {
        const content::LevelPlan p = content::PlanFor(level);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(p.cards % 3, 0);
        EXPECT_GE(p.cards, 30);
        EXPECT_LE(p.cards, 180);
        EXPECT_GE(p.layers, 2);
        EXPECT_LE(p.layers, content::kLayerCount);
        if (level % content::kPackSize == 1 && level > 1) {
            const content::LevelPlan before = content::PlanFor(level - 1);
            EXPECT_LT(p.cards, before.cards);
            EXPECT_LT(p.difficulty, before.difficulty);
            EXPECT_GT(p.targetRate, before.targetRate);
        }
    }
    EXPECT_EQ(content::PlanFor(content::kLevelCount).cards, 180);
    // Pack starts rise from pack to pack.
    EXPECT_LT(content::PlanFor(2).cards, content::PlanFor(542).cards);
    EXPECT_LT(content::PlanFor(2).difficulty, content::PlanFor(542).difficulty);
}

// Whatever the structure asked for, a candidate is a valid board with the planned cards.
TEST(LevelGen, CandidatesHoldThePlannedCardsInValidGroups) {
    for (int level : {2, 30, 60, 200, 333, 600})
        for (double s : {0.0, 0.5, 1.0}) {
            content::LevelPlan plan = content::PlanFor(level);
            content::SetStructure(plan, s);
            const MapData map =
                content::BuildCandidate(plan, content::MixSeed(content::kDefaultSeed, level, 0));
            SCOPED_TRACE("level " + std::to_string(level) + ", structure " + std::to_string(s));
            EXPECT_TRUE(rules::ValidateMap(map, content::kLayerCount, content::kGrid).empty());
            EXPECT_EQ(map.MapId, level);
            EXPECT_GE(10 * map.Positions.size(), 9u * plan.cards);
            EXPECT_LE(static_cast<int>(map.Positions.size()), plan.cards);
        }
}

}  // namespace
