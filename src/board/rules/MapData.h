#pragma once
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One card position of a level map: grid column, row (rows grow downwards), layer and dealing group.
struct MapPosition {
    int x = 0;
    int y = 0;
    int z = 0;
    int view = 0;

    bool operator==(const MapPosition&) const = default;
};

// A level map as authored by the editor and read by the game (mapdata/map_<n>).
struct MapData {
    int WinRate = 90;
    int MapId = 0;
    std::vector<int> ViewUnlockPercents;
    std::vector<MapPosition> Positions;
    int dificult = 0;

    bool operator==(const MapData&) const = default;
};

namespace rules {

// A map text that cannot be read: not JSON, not an object, or a member of the wrong type. The message names
// the member ("Positions[3].z: expected an integer").
class MapParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a map text. A missing member keeps its default, an unknown member is ignored; throws MapParseError
// on anything else that is wrong.
MapData ParseMapData(std::string_view text);
// Writes the map with its members in declaration order; indent < 0 writes one line.
std::string WriteMapData(const MapData& map, int indent = -1);

}  // namespace rules

// JSON conversion (nlohmann ADL): members in declaration order; from_json throws rules::MapParseError.
void to_json(nlohmann::ordered_json& j, const MapPosition& p);
void to_json(nlohmann::ordered_json& j, const MapData& map);
void from_json(const nlohmann::ordered_json& j, MapData& map);
