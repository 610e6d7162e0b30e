#pragma once
#include <string>
#include <vector>

#include "board/rules/MapData.h"

namespace rules {

struct MapFault {
    enum class Kind {
        NoCards,         // the map holds no card
        CardCount,       // card count not a multiple of 3
        GroupCount,      // a dealing group not a multiple of 3
        LayerRange,      // a z outside 0..layerCount-1
        LayerGap,        // a layer below the top one has no card
        FirstLevelSize,  // level 1 does not hold 27 cards
        FirstLevelTop,   // one of level 1's cards 24-26 is covered at the start
    };
    Kind kind;
    std::string message;
};

// The diagnostic line of a card count that is not a multiple of 3.
std::string TileCountLogLine(int count, int mapId);

// Every fault of the map, in the order of the kinds above; empty for a valid map. layerCount is the number
// of layer offsets of the layout. The CardCount message is TileCountLogLine.
std::vector<MapFault> ValidateMap(const MapData& map, int layerCount);

}  // namespace rules
