/*
 * Checks a map against the rules a playable level must keep and collects readable faults instead
 * of stopping at the first. The size limit is the exception: it returns at once. Later steps lean
 * on earlier ones: the layer pass records which layers are in use for the gap check, and the cover
 * test for level 1 runs only when its card ids exist.
 */
#include "board/rules/MapValidation.h"

#include <algorithm>
#include <unordered_map>

#include "board/rules/GameModel.h"

namespace rules {

namespace {

constexpr int kFirstLevelCards = 27;
// The tutorial has the player tap these first, so they must be free at the start.
constexpr int kFirstLevelTutorialCards[] = {24, 25, 26};

}  // namespace

std::string TileCountLogLine(int count, int mapId) {
    return "số tile phải chia hết cho 3 " + std::to_string(count) + " map " + std::to_string(mapId);
}

std::vector<MapFault> ValidateMap(const MapData& map, int layerCount, const GridExtent& grid) {
    using Kind = MapFault::Kind;
    // Must stay ahead of the rest: it bounds the loops and keeps the cast of the size to int below
    // in range.
    if (map.Positions.size() > static_cast<std::size_t>(kMaxMapCards))
        return {{Kind::TooManyCards, "the map holds " + CardLimitText(map.Positions.size())}};
    std::vector<MapFault> faults;
    const int count = static_cast<int>(map.Positions.size());

    if (count == 0) faults.push_back({Kind::NoCards, "the map holds no card"});
    // An empty map passes this test, as 0 % 3 is 0, so it is reported as NoCards alone.
    if (count % 3 != 0) faults.push_back({Kind::CardCount, TileCountLogLine(count, map.MapId)});

    // The counts sit in a vector because an unordered_map has no fixed iteration order, and the
    // faults should come out the same each time. Views 5, 7, 5 give the entries (5, 2) and (7, 1).
    std::vector<std::pair<int, int>> groups;       // view value, cards; in order of first appearance
    std::unordered_map<int, std::size_t> groupOf;  // view value -> its place in groups
    for (const MapPosition& p : map.Positions) {
        // For a view already seen, try_emplace changes nothing and returns the existing place, so
        // the size passed in matters only for a new group.
        const auto [it, added] = groupOf.try_emplace(p.view, groups.size());
        if (added) groups.emplace_back(p.view, 0);
        ++groups[it->second].second;
    }
    for (const auto& [view, cards] : groups)
        if (cards % 3 != 0)
            faults.push_back({Kind::GroupCount, "dealing group " + std::to_string(view) + " holds " +
                                                    std::to_string(cards) + " cards, not a multiple of 3"});

    // A negative layerCount would become a huge size in the cast, hence the clamp to 0.
    std::vector<bool> used(static_cast<std::size_t>(std::max(layerCount, 0)), false);
    int top = -1;
    for (int i = 0; i < count; ++i) {
        const int z = map.Positions[i].z;
        if (z < 0 || z >= layerCount) {
            faults.push_back({Kind::LayerRange, "card " + std::to_string(i) + " lies on layer " +
                                                    std::to_string(z) + ", outside 0.." +
                                                    std::to_string(layerCount - 1)});
            // Skipping the card keeps its z from indexing outside used and from raising top, which
            // would report gaps below a layer that does not count.
            continue;
        }
        used[z] = true;
        top = std::max(top, z);
    }
    // 64-bit sums: coordinates come from map files and may be anything.
    const long long lastColumn = static_cast<long long>(grid.columns) - 2;
    // With 10 rows the last row a card may start on is 8, as it covers rows 8 and 9.
    const long long lastRow = static_cast<long long>(grid.rows) - 2;
    for (int i = 0; i < count; ++i) {
        const MapPosition& p = map.Positions[i];
        if (p.x < 0 || p.y < 0 || p.x > lastColumn || p.y > lastRow)
            faults.push_back({Kind::GridRange, "card " + std::to_string(i) + " at (" + std::to_string(p.x) +
                                                   ", " + std::to_string(p.y) +
                                                   ") lies outside the grid of " +
                                                   std::to_string(grid.columns) + " x " +
                                                   std::to_string(grid.rows) + " units"});
    }
    // Cards on layers 0 and 2 alone report layer 1. With no card on a valid layer top stays -1 and
    // the loop does not run.
    for (int layer = 0; layer < top; ++layer)
        if (!used[layer])
            faults.push_back({Kind::LayerGap, "layer " + std::to_string(layer) + " has no card under layer " +
                                                  std::to_string(top)});

    if (map.MapId == 1) {
        if (count != kFirstLevelCards)
            faults.push_back({Kind::FirstLevelSize, "level 1 holds " + std::to_string(count) +
                                                        " cards, not " + std::to_string(kFirstLevelCards)});
        // Guards the indexing by ids 24 to 26. A level 1 of 30 cards gets the size fault and still
        // has these three tested.
        if (count >= kFirstLevelCards) {
            const std::vector<CardData> cards = CardsFromMap(map);
            for (int id : kFirstLevelTutorialCards)
                if (GameBroad::checkCannotActive(cards, cards[id]))
                    faults.push_back({Kind::FirstLevelTop,
                                      "card " + std::to_string(id) + " of level 1 is covered at the start"});
        }
    }
    return faults;
}

}  // namespace rules
