/*
 * Turns a level map into a dealt board and answers what play asks of it: may this card be tapped,
 * and is the board cleared. Both questions read the cards' current isRemoved flags, so they hold
 * for whatever board the last RandomMapData call left.
 */
#include "board/rules/GameModel.h"

#include <algorithm>

namespace rules {

std::vector<CardData> CardsFromMap(const MapData& map) {
    std::vector<CardData> cards;
    cards.reserve(map.Positions.size());
    for (std::size_t i = 0; i < map.Positions.size(); ++i) {
        const MapPosition& p = map.Positions[i];
        CardData card;
        card.uniqueId = static_cast<int>(i);
        card.position = {p.x, p.y};
        card.layer = p.z;
        card.viewIndex = p.view;
        cards.push_back(card);
    }
    return cards;
}

}  // namespace rules

std::vector<CardData>& GameModel::RandomMapData(const MapData& map, const rules::DealMode& mode,
                                                rules::RandomSource& random) {
    curMapData = map;
    CurrentMapId = map.MapId;
    gameBroad = GameBroad(rules::CardsFromMap(map), mode, random);
    return gameBroad.listCard;
}

bool GameModel::isCanClick(int cardId) const {
    const CardData* card = gameBroad.GetCardData(cardId);
    // The null test must come first, since the cover test takes the card by reference.
    return card != nullptr && !GameBroad::checkCannotActive(gameBroad.listCard, *card);
}

bool GameModel::IsEnd() const {
    // all_of holds for an empty list, so a model without cards counts as ended.
    return std::all_of(gameBroad.listCard.begin(), gameBroad.listCard.end(),
                       [](const CardData& c) { return c.isRemoved; });
}
