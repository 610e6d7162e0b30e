/*
 * Converts level maps between JSON text and MapData. Reading first turns the text into a JSON
 * tree, then picks out the known members by name, checking type and range as it goes. Helpers pass
 * the path of the current member down, so that an error deep in an array names its exact place.
 * Failures of either stage leave as MapParseError.
 */
#include "board/rules/MapData.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "base/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& member, const std::string& what) {
    throw rules::MapParseError(member + ": " + what);
}

int ReadInt(const Json& value, const std::string& member) {
    // A number written as 3.0 is stored as a float and is refused here, even though its value is
    // whole.
    if (!value.is_number_integer())
        Fail(member, std::string("expected an integer, got ") + value.type_name());
    // The unsigned form is checked by itself because a value above the signed 64-bit range would
    // wrap on conversion: 18446744073709551615 would read as -1 and pass the range test.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) Fail(member, "integer out of range");
        return static_cast<int>(u);
    }
    const auto s = value.get<std::int64_t>();
    if (s < INT_MIN || s > INT_MAX) Fail(member, "integer out of range");
    return static_cast<int>(s);
}

// Tolerant member read: absent keeps the default, present must be an integer.
void ReadIntMember(const Json& object, const char* name, const std::string& path, int& out) {
    const auto it = object.find(name);
    if (it != object.end()) out = ReadInt(*it, path + name);
}

const Json* FindArray(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) Fail(name, std::string("expected an array, got ") + it->type_name());
    // The pointer leads into the caller's object and is valid only while that object lives
    // unchanged. Null means absent; a wrong type throws instead.
    return &*it;
}

MapPosition ReadPosition(const Json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, std::string("expected an object, got ") + value.type_name());
    MapPosition p;
    const std::string prefix = path + ".";
    ReadIntMember(value, "x", prefix, p.x);
    ReadIntMember(value, "y", prefix, p.y);
    ReadIntMember(value, "z", prefix, p.z);
    ReadIntMember(value, "view", prefix, p.view);
    return p;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const MapPosition& p) {
    j = Json{{"x", p.x}, {"y", p.y}, {"z", p.z}, {"view", p.view}};
}

void to_json(nlohmann::ordered_json& j, const MapData& map) {
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of members in the written text.
    j = Json::object();
    j["WinRate"] = map.WinRate;
    j["MapId"] = map.MapId;
    j["ViewUnlockPercents"] = map.ViewUnlockPercents;
    j["Positions"] = map.Positions;
    j["dificult"] = map.dificult;
}

void from_json(const nlohmann::ordered_json& j, MapData& map) {
    if (!j.is_object()) Fail("map", std::string("expected an object, got ") + j.type_name());
    // The card count first, before anything of its size is read.
    const Json* positions = FindArray(j, "Positions");
    if (positions && positions->size() > static_cast<std::size_t>(rules::kMaxMapCards))
        Fail("Positions", rules::CardLimitText(positions->size()));
    // Filled aside and moved into map at the end, so a throw halfway leaves the caller's map
    // untouched, and a missing member gets its default rather than what map held before.
    MapData read;
    ReadIntMember(j, "WinRate", "", read.WinRate);
    ReadIntMember(j, "MapId", "", read.MapId);
    if (const Json* percents = FindArray(j, "ViewUnlockPercents")) {
        read.ViewUnlockPercents.reserve(percents->size());
        for (std::size_t i = 0; i < percents->size(); ++i)
            read.ViewUnlockPercents.push_back(
                ReadInt((*percents)[i], "ViewUnlockPercents[" + std::to_string(i) + "]"));
    }
    if (positions) {
        read.Positions.reserve(positions->size());
        for (std::size_t i = 0; i < positions->size(); ++i)
            read.Positions.push_back(ReadPosition((*positions)[i], "Positions[" + std::to_string(i) + "]"));
    }
    ReadIntMember(j, "dificult", "", read.dificult);
    map = std::move(read);
}

namespace rules {

std::string CardLimitText(std::size_t cards) {
    return std::to_string(cards) + " cards, more than the " + std::to_string(kMaxMapCards) +
           " a map may hold";
}

MapData ParseMapData(std::string_view text) {
    Json j;
    try {
        j = base::ParseJsonText(text, {kMaxMapTextBytes});
    } catch (const base::JsonTextError& e) {
        // Rethrown as the map's own error type, so a caller has one type to catch for bad syntax
        // and bad members alike.
        throw MapParseError(std::string("map text: ") + e.what());
    }
    MapData map;
    from_json(j, map);
    return map;
}

std::string WriteMapData(const MapData& map, int indent) {
    return Json(map).dump(indent);
}

}  // namespace rules
