// Fuzz target of a level map (mapdata/map_<n>): read, checked and dealt as LoadData::BuildGame does, then
// written and read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "board/rules/GameModel.h"
#include "board/rules/MapData.h"
#include "board/rules/MapValidation.h"
#include "board/rules/Random.h"

namespace {

// What the game checks maps against: the layer offsets and the grid of layout/GameViewAsset.
constexpr int kLayerCount = 8;
constexpr rules::GridExtent kGrid{128, 128};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MapData map;
    try {
        map = rules::ParseMapData(text);
    } catch (const rules::MapParseError&) {
        return 0;
    }
    // What the editor and the tools write of it reads back as the same map.
    if (rules::ParseMapData(rules::WriteMapData(map)) != map) {
        std::fprintf(stderr, "a map written and read back differs: %s\n", rules::WriteMapData(map).c_str());
        std::abort();
    }
    if (!rules::ValidateMap(map, kLayerCount, kGrid).empty()) return 0;
    // The tutorial deal (first level, tutorial not done) and the usual one, on a fixed seed.
    for (const rules::DealMode mode : {rules::DealMode{false, 1}, rules::DealMode{true, 1}}) {
        GameModel model;
        rules::SeededRandom random(1);
        if (model.RandomMapData(map, mode, random).size() != map.Positions.size()) {
            std::fprintf(stderr, "the deal lost cards\n");
            std::abort();
        }
    }
    return 0;
}
