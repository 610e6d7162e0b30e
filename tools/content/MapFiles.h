#pragma once
// Level map files as the content tools read and write them.
#include <string>
#include <vector>

#include "ToolArgs.h"
#include "board/rules/MapData.h"
#include "board/rules/MapValidation.h"

namespace content {

// Layer offsets the board layout provides: every z stays below this.
constexpr int kLayerCount = 8;
// The largest board, in grid units (7 cards across, 9 down), so cards stay readable on a phone.
constexpr int kMaxWidth = 14;
constexpr int kMaxHeight = 18;

// The text of a map file: one line of JSON, members in the record's order, and a final newline.
inline std::string MapText(const MapData& map) {
    return rules::WriteMapData(map) + "\n";
}

// A fault in words; the card-count fault's own text is the game's log line, so it is spelt out here.
inline std::string FaultText(const MapData& map, const rules::MapFault& fault) {
    if (fault.kind == rules::MapFault::Kind::CardCount)
        return "the map holds " + std::to_string(map.Positions.size()) + " cards, not a multiple of 3";
    return fault.message;
}

// Reads and validates a map file; a map the game could not play is an error naming the file.
inline MapData LoadMapFile(const std::string& path) {
    MapData map;
    try {
        map = rules::ParseMapData(ReadTextFile(path));
    } catch (const rules::MapParseError& e) {
        throw ToolError(path + ": " + e.what());
    }
    const std::vector<rules::MapFault> faults = rules::ValidateMap(map, kLayerCount);
    if (!faults.empty()) throw ToolError(path + ": " + FaultText(map, faults.front()));
    return map;
}

}  // namespace content
