#pragma once
#include <vector>

#include "board/rules/GameBroad.h"
#include "board/rules/MapData.h"

namespace rules {

// One card per map position, in order: uniqueId = i, face 0, not free, on the board.
std::vector<CardData> CardsFromMap(const MapData& map);

}  // namespace rules

class GameModel {
public:
    GameBroad gameBroad;
    int CurrentMapId = 0;
    MapData curMapData;

    // Stores the map, builds a new board from it (faces dealt, free flags refreshed), returns its cards.
    std::vector<CardData>& RandomMapData(const MapData& map, const rules::DealMode& mode,
                                         rules::RandomSource& random);
    // Live cover test (not the stored canClick); false for an unknown card.
    bool isCanClick(int cardId) const;
    // No card left on the board; cards may still sit in the tank.
    bool IsEnd() const;
};
