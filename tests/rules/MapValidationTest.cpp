#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/rules/MapValidation.h"

namespace {

using Kind = rules::MapFault::Kind;
using rules::ValidateMap;

// n cards on layer 0 side by side, group 0.
MapData FlatMap(int n, int mapId = 5) {
    MapData map;
    map.MapId = mapId;
    for (int i = 0; i < n; ++i) map.Positions.push_back({3 * i, 0, 0, 0});
    return map;
}

std::vector<Kind> Kinds(const std::vector<rules::MapFault>& faults) {
    std::vector<Kind> kinds;
    for (const auto& f : faults) kinds.push_back(f.kind);
    return kinds;
}

// Level 1: 24 cards on layer 0 with cards 24-26 on layer 1, each over empty ground.
MapData FirstLevel() {
    MapData map = FlatMap(24, 1);
    for (int i = 0; i < 3; ++i) map.Positions.push_back({100 + 3 * i, 0, 1, 0});
    return map;
}

TEST(MapValidation, TileCountLineIsTheGameDiagnostic) {
    EXPECT_EQ(rules::TileCountLogLine(28, 7), "số tile phải chia hết cho 3 28 map 7");
}

TEST(MapValidation, ValidMapsHaveNoFault) {
    EXPECT_TRUE(ValidateMap(FlatMap(9), 8).empty());
    EXPECT_TRUE(ValidateMap(FirstLevel(), 8).empty());
}

TEST(MapValidation, CardCountFaultCarriesTheDiagnostic) {
    const auto faults = ValidateMap(FlatMap(10, 42), 8);
    ASSERT_EQ(Kinds(faults), (std::vector<Kind>{Kind::CardCount, Kind::GroupCount}));
    EXPECT_EQ(faults[0].message, "số tile phải chia hết cho 3 10 map 42");
    EXPECT_THAT(faults[1].message, testing::HasSubstr("group 0"));
}

struct FaultCase {
    const char* name;
    MapData map;
    int layerCount;
    std::vector<Kind> expected;
};

MapData With(MapData map, std::initializer_list<std::pair<int, MapPosition>> changes) {
    for (const auto& [i, p] : changes) map.Positions[i] = p;
    return map;
}

class MapValidationFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(MapValidationFaults, AreFound) {
    EXPECT_EQ(Kinds(ValidateMap(GetParam().map, GetParam().layerCount)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapValidationFaults,
    testing::Values(
        FaultCase{"Empty", FlatMap(0), 8, {Kind::NoCards}},
        // 6 cards, groups of 4 and 2: total fine, both groups wrong.
        FaultCase{"Groups",
                  With(FlatMap(6), {{1, {3, 0, 0, 1}}, {2, {6, 0, 0, 1}}}),
                  8,
                  {Kind::GroupCount, Kind::GroupCount}},
        FaultCase{"LayerTooHigh", With(FlatMap(3), {{2, {6, 0, 1, 0}}}), 1, {Kind::LayerRange}},
        FaultCase{"LayerNegative", With(FlatMap(3), {{2, {6, 0, -1, 0}}}), 8, {Kind::LayerRange}},
        FaultCase{"Gap", With(FlatMap(3), {{2, {6, 0, 2, 0}}}), 8, {Kind::LayerGap}},
        FaultCase{"TwoGaps", With(FlatMap(3), {{2, {6, 0, 3, 0}}}), 8, {Kind::LayerGap, Kind::LayerGap}},
        FaultCase{"FirstLevelSmall", FlatMap(24, 1), 8, {Kind::FirstLevelSize}},
        FaultCase{"FirstLevelLarge", FlatMap(30, 1), 8, {Kind::FirstLevelSize}},
        FaultCase{"OtherLevelAnySize", FlatMap(24, 2), 8, {}},
        // Card 25 lies on layer 0 under card 26 of layer 1.
        FaultCase{"FirstLevelCovered", With(FirstLevel(), {{25, {105, 1, 0, 0}}}), 8, {Kind::FirstLevelTop}},
        // Card 3 of layer 1 over card 24 of layer 0 at the same place.
        FaultCase{"FirstLevelCoveredByOther",
                  With(FirstLevel(), {{3, {100, 1, 2, 0}}, {24, {100, 0, 0, 0}}}),
                  8,
                  {Kind::FirstLevelTop}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
