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

// The most cards a map may hold: far above the largest real layout (the largest level has 180 cards, the
// classic Mahjongg layouts 144), low enough that a map of that size still starts at once.
constexpr int kMaxMapCards = 1200;

// The largest map text read, a tighter bound than other outside JSON: a map of kMaxMapCards cards takes about
// 40 KB on one line and under 150 KB indented, and the bound keeps the parsed text of any map, whatever its
// arrays hold, to a few tens of megabytes.
constexpr std::size_t kMaxMapTextBytes = 1u << 20;

// "N cards, more than the 1200 a map may hold".
std::string CardLimitText(std::size_t cards);

// A map text that cannot be read: not JSON, not an object, or a member of the wrong type. The message names
// the member ("Positions[3].z: expected an integer").
class MapParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a map text through the bounded reader of outside JSON (base/JsonText.h), at most kMaxMapTextBytes. A
// missing member keeps its default, an unknown member is ignored; throws MapParseError on anything else that
// is wrong: a text the reader refuses, a member of the wrong type or beyond an int (a number beyond a double
// too), or more than kMaxMapCards positions, which is refused before any of them is read.
MapData ParseMapData(std::string_view text);
// Writes the map with its members in declaration order; indent < 0 writes one line.
std::string WriteMapData(const MapData& map, int indent = -1);

}  // namespace rules

// JSON conversion (nlohmann ADL): members in declaration order; from_json throws rules::MapParseError, as
// ParseMapData does once the text is parsed.
void to_json(nlohmann::ordered_json& j, const MapPosition& p);
void to_json(nlohmann::ordered_json& j, const MapData& map);
void from_json(const nlohmann::ordered_json& j, MapData& map);
