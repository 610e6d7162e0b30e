#include "board/rules/MapValidation.h"

#include <algorithm>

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

std::vector<MapFault> ValidateMap(const MapData& map, int layerCount) {
    using Kind = MapFault::Kind;
    std::vector<MapFault> faults;
    const int count = static_cast<int>(map.Positions.size());

    if (count == 0) faults.push_back({Kind::NoCards, "the map holds no card"});
    if (count % 3 != 0) faults.push_back({Kind::CardCount, TileCountLogLine(count, map.MapId)});

    std::vector<std::pair<int, int>> groups;  // view value, cards; in order of first appearance
    for (const MapPosition& p : map.Positions) {
        const auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == p.view; });
        if (it == groups.end())
            groups.emplace_back(p.view, 1);
        else
            ++it->second;
    }
    for (const auto& [view, cards] : groups)
        if (cards % 3 != 0)
            faults.push_back({Kind::GroupCount, "dealing group " + std::to_string(view) + " holds " +
                                                    std::to_string(cards) + " cards, not a multiple of 3"});

    std::vector<bool> used(static_cast<std::size_t>(std::max(layerCount, 0)), false);
    int top = -1;
    for (int i = 0; i < count; ++i) {
        const int z = map.Positions[i].z;
        if (z < 0 || z >= layerCount) {
            faults.push_back({Kind::LayerRange, "card " + std::to_string(i) + " lies on layer " +
                                                    std::to_string(z) + ", outside 0.." +
                                                    std::to_string(layerCount - 1)});
            continue;
        }
        used[z] = true;
        top = std::max(top, z);
    }
    for (int layer = 0; layer < top; ++layer)
        if (!used[layer])
            faults.push_back({Kind::LayerGap, "layer " + std::to_string(layer) + " has no card under layer " +
                                                  std::to_string(top)});

    if (map.MapId == 1) {
        if (count != kFirstLevelCards)
            faults.push_back({Kind::FirstLevelSize, "level 1 holds " + std::to_string(count) +
                                                        " cards, not " + std::to_string(kFirstLevelCards)});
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
