#pragma once
#include <nlohmann/json_fwd.hpp>

namespace rules {

// Grid coordinates of a card; JSON members "x" and "y".
struct GridPoint {
    int x = 0;
    int y = 0;

    bool operator==(const GridPoint&) const = default;
};

}  // namespace rules

// One card of the board. uniqueId is the card's index in the map's Positions and its identity everywhere.
struct CardData {
    int uniqueId = 0;
    int index = 0;  // face: index into the tile set's cards
    rules::GridPoint position;
    int layer = 0;
    int viewIndex = 0;       // dealing group
    bool canClick = false;   // free at the last RefreshSlot
    bool isRemoved = false;  // in the tank or matched

    bool operator==(const CardData&) const = default;
};

// Every field, in declaration order: {"uniqueId", "index", "position": {"x", "y"}, "layer", "viewIndex",
// "canClick", "isRemoved"}.
void to_json(nlohmann::ordered_json& j, const CardData& card);
