// Maps at the bounds the game takes: starting the largest map allowed (kMaxMapCards cards over the whole
// grid: map text, parse, checks, deal, free flags, card views, camera fit), checking it, and refusing maps
// past the bounds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchGame.h"
#include "board/rules/MapData.h"
#include "board/rules/MapValidation.h"

namespace {

// kMaxMapCards cards on all eight layers, each layer a block of 15 x 10 cards side by side, odd layers one
// unit aside so that a card is covered by up to four of the layer above; dealing groups of three.
MapData LargestMap(int mapId) {
    MapData map;
    map.MapId = mapId;
    for (int i = 0; i < rules::kMaxMapCards; ++i) {
        const int z = i / 150, k = i % 150;
        map.Positions.push_back({2 * (k % 15) + z % 2, 2 * (k / 15) + z % 2, z, i / 3});
    }
    return map;
}

// n cards of a 7-wide grid on one layer.
std::string FlatText(int n) {
    MapData map;
    map.MapId = 3;
    for (int i = 0; i < n; ++i) map.Positions.push_back({2 * (i % 7), 2 * (i / 7), 0, 0});
    return rules::WriteMapData(map);
}

// The game on an assets folder of the source tree's layout, tile sets and texts, with level 1 and the
// largest map as level 3, playing level 3.
struct Game : bench::BenchGame {
    Game() : BenchGame("maps") {
        const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
        std::filesystem::create_directories(dir / "assets" / "mapdata");
        for (const char* sub : {"layout", "tileset", "MultiLang", "audio"})
            std::filesystem::create_directory_symlink(real / sub, dir / "assets" / sub);
        std::filesystem::copy_file(real / "mapdata" / "map_1.json",
                                   dir / "assets" / "mapdata" / "map_1.json");
        std::ofstream(dir / "assets" / "mapdata" / "map_3.json") << rules::WriteMapData(LargestMap(3));
        start({"--data-dir", (dir / "data").string(), "--assets", (dir / "assets").string(), "--level", "3"},
              7);  // start-up and the board's entry
    }
};

void BM_StartLargestAllowedMap(benchmark::State& state) {
    Game game;
    game.timeBoardBuilds(state);
    state.counters["level"] = game.controller().gameModel.CurrentMapId;
}
BENCHMARK(BM_StartLargestAllowedMap)->Unit(benchmark::kMillisecond);

void BM_ValidateLargestAllowedMap(benchmark::State& state) {
    const MapData map = LargestMap(3);
    for (auto _ : state) benchmark::DoNotOptimize(rules::ValidateMap(map, 8, {128, 128}).size());
}
BENCHMARK(BM_ValidateLargestAllowedMap)->Unit(benchmark::kMicrosecond);

// A map text of more cards than allowed is refused as soon as it is parsed; the largest text read holds
// about 350,000 empty positions.
void BM_RefuseTooManyCards(benchmark::State& state) {
    std::string text;
    if (state.range(0) > 0) {
        text = FlatText(static_cast<int>(state.range(0)));
    } else {
        text = R"({"Positions":[{})";
        while (text.size() + 5 < rules::kMaxMapTextBytes) text += ",{}";
        text += "]}";
    }
    for (auto _ : state) {
        try {
            rules::ParseMapData(text);
            state.SkipWithError("read");
        } catch (const rules::MapParseError&) {
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RefuseTooManyCards)->Arg(1201)->Arg(30000)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
