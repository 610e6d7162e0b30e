#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/rules/MapValidation.h"

namespace {

using Kind = rules::MapFault::Kind;
using rules::GridExtent;

// The grid of the game's layout.
constexpr GridExtent kGrid{128, 128};

std::vector<rules::MapFault> Faults(const MapData& map, int layerCount, const GridExtent& grid = kGrid) {
    return rules::ValidateMap(map, layerCount, grid);
}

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
    EXPECT_TRUE(Faults(FlatMap(9), 8).empty());
    EXPECT_TRUE(Faults(FirstLevel(), 8).empty());
}

TEST(MapValidation, CardCountFaultCarriesTheDiagnostic) {
    const auto faults = Faults(FlatMap(10, 42), 8);
    ASSERT_EQ(Kinds(faults), (std::vector<Kind>{Kind::CardCount, Kind::GroupCount}));
    EXPECT_EQ(faults[0].message, "số tile phải chia hết cho 3 10 map 42");
    EXPECT_THAT(faults[1].message, testing::HasSubstr("group 0"));
}

struct FaultCase {
    const char* name;
    MapData map;
    int layerCount;
    std::vector<Kind> expected;
    GridExtent grid = kGrid;
};

MapData With(MapData map, std::initializer_list<std::pair<int, MapPosition>> changes) {
    for (const auto& [i, p] : changes) map.Positions[i] = p;
    return map;
}

class MapValidationFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(MapValidationFaults, AreFound) {
    EXPECT_EQ(Kinds(Faults(GetParam().map, GetParam().layerCount, GetParam().grid)), GetParam().expected);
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
                  {Kind::FirstLevelTop}},
        // FlatMap(3) spans x 0..6 on row 0: a card covers two units, so 8 x 2 is the smallest grid it fits.
        FaultCase{"GridExactFit", FlatMap(3), 8, {}, {8, 2}},
        FaultCase{"GridOneColumnShort", FlatMap(3), 8, {Kind::GridRange}, {7, 2}},
        FaultCase{
            "GridOneRowShort", FlatMap(3), 8, {Kind::GridRange, Kind::GridRange, Kind::GridRange}, {8, 1}},
        FaultCase{"GridNegativeX", With(FlatMap(3), {{0, {-1, 0, 0, 0}}}), 8, {Kind::GridRange}},
        FaultCase{"GridNegativeY", With(FlatMap(3), {{1, {3, -2, 0, 0}}}), 8, {Kind::GridRange}},
        FaultCase{
            "GridBillions", With(FlatMap(3), {{2, {2000000000, 1000000000, 0, 0}}}), 8, {Kind::GridRange}},
        FaultCase{"GridIntLimits",
                  With(FlatMap(3), {{0, {2147483647, 0, 0, 0}}, {1, {0, -2147483647 - 1, 0, 0}}}),
                  8,
                  {Kind::GridRange, Kind::GridRange}},
        FaultCase{"GridAfterLayerFaults",
                  With(FlatMap(6), {{1, {-12, 0, 0, 0}}, {4, {12, 0, 9, 0}}}),
                  8,
                  {Kind::LayerRange, Kind::GridRange}},
        FaultCase{"NoGrid", FlatMap(3), 8, {Kind::GridRange, Kind::GridRange, Kind::GridRange}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// 1200 cards on eight layers of 15 x 10 cards, each layer shifted by one unit over the one below, in 400
// dealing groups of three.
MapData LargestMap() {
    MapData map;
    map.MapId = 9;
    for (int i = 0; i < rules::kMaxMapCards; ++i) {
        const int z = i / 150, k = i % 150;
        map.Positions.push_back({2 * (k % 15) + z % 2, 2 * (k / 15) + z % 2, z, i / 3});
    }
    return map;
}

TEST(MapValidation, TheCardBoundIsCheckedFirstAndAlone) {
    EXPECT_TRUE(Faults(LargestMap(), 8).empty());
    // One card more, far outside the grid and on no layer: only the count is reported.
    MapData over = LargestMap();
    over.Positions.push_back({-2000000000, 2000000000, 99, 7});
    const auto faults = Faults(over, 8);
    ASSERT_EQ(Kinds(faults), std::vector<Kind>{Kind::TooManyCards});
    EXPECT_EQ(faults[0].message, "the map holds 1201 cards, more than the 1200 a map may hold");
}

TEST(MapValidation, AGridFaultNamesTheCardAndItsCoordinates) {
    const auto faults = Faults(With(FlatMap(6), {{4, {2000000000, -3, 0, 0}}}), 8);
    ASSERT_EQ(Kinds(faults), std::vector<Kind>{Kind::GridRange});
    EXPECT_EQ(faults[0].message, "card 4 at (2000000000, -3) lies outside the grid of 128 x 128 units");
}

TEST(MapValidation, GroupFaultsFollowTheFirstAppearanceOfEachGroup) {
    // Card i of the largest map is in group i / 3. Card 0 trades places with card 750 of group 250, cards 1
    // and 2 go to groups 3 and 77, card 233 of group 77 to group 0: group 3 holds 4 cards, group 0 holds 2
    // and appears first at card 233, after group 3.
    MapData map = LargestMap();
    std::swap(map.Positions[0], map.Positions[750]);
    map.Positions[1].view = 3;
    map.Positions[2].view = 77;
    map.Positions[233].view = 0;
    std::vector<std::string> messages;
    for (const auto& f : Faults(map, 8)) messages.push_back(f.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"dealing group 3 holds 4 cards, not a multiple of 3",
                                                  "dealing group 0 holds 2 cards, not a multiple of 3"}));
}

}  // namespace
