/*
 * Writes a card as JSON; ordered_json keeps insertion order, so the order of the assignments is
 * the order of the output.
 */
#include "board/rules/CardData.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::ordered_json& j, const CardData& card) {
    j = nlohmann::ordered_json::object();
    j["uniqueId"] = card.uniqueId;
    j["index"] = card.index;
    j["position"] = nlohmann::ordered_json{{"x", card.position.x}, {"y", card.position.y}};
    j["layer"] = card.layer;
    j["viewIndex"] = card.viewIndex;
    j["canClick"] = card.canClick;
    j["isRemoved"] = card.isRemoved;
}
