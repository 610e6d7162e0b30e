#pragma once
#include <string>
#include <vector>

#include "board/rules/MapData.h"

namespace rules {

// The board grid a map must fit, in grid units (a card covers 2 x 2 of them from its x and y): a card fits
// when 0 <= x <= columns - 2 and 0 <= y <= rows - 2. The game takes it from the layout asset.
struct GridExtent {
    int columns = 0;
    int rows = 0;
};

struct MapFault {
    enum class Kind {
        TooManyCards,    // more than kMaxMapCards cards; checked first and alone
        NoCards,         // the map holds no card
        CardCount,       // card count not a multiple of 3
        GroupCount,      // a dealing group not a multiple of 3
        LayerRange,      // a z outside 0..layerCount-1
        GridRange,       // a card outside the grid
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
// of layer offsets of the layout, grid its extent. The CardCount message is TileCountLogLine. A map of more
// than kMaxMapCards cards gets that one fault and no other check, so the work stays bounded; below it the
// checks are linear in the card count.
std::vector<MapFault> ValidateMap(const MapData& map, int layerCount, const GridExtent& grid);

}  // namespace rules
