/*
 * Words maps and their faults as text, and loads map files: a file is parsed, then validated
 * against the board's layer count and grid, and either failure becomes a ToolError that starts
 * with the path, with just the first fault worded.
 */
#include "lib/MapFiles.h"

#include <vector>

namespace content {

std::string MapText(const MapData& map) {
    return rules::WriteMapData(map) + "\n";
}

std::string FaultText(const MapData& map, const rules::MapFault& fault) {
    if (fault.kind == rules::MapFault::Kind::CardCount)
        return "the map holds " + std::to_string(map.Positions.size()) + " cards, not a multiple of 3";
    return fault.message;
}

MapData LoadMapFile(const std::string& path) {
    MapData map;
    try {
        map = rules::ParseMapData(ReadTextFile(path));
    } catch (const rules::MapParseError& e) {
        throw ToolError(path + ": " + e.what());
    }
    const std::vector<rules::MapFault> faults = rules::ValidateMap(map, kLayerCount, kGrid);
    if (!faults.empty()) throw ToolError(path + ": " + FaultText(map, faults.front()));
    return map;
}

}  // namespace content
