// Maps at the bounds the game takes: starting the largest map allowed (kMaxMapCards cards over the whole
// grid: map text, parse, checks, deal, free flags, card views, camera fit), checking it, and refusing maps
// past the bounds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Driver.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "board/LoadData.h"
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
struct Game {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("larkspire-bench-maps-" + std::to_string(::getpid()));
    app::Registry registry;
    std::unique_ptr<app::Driver> driver;

    Game() {
        const std::filesystem::path real = LARKSPIRE_SOURCE_ASSETS;
        std::filesystem::create_directories(dir / "assets" / "mapdata");
        for (const char* sub : {"layout", "tileset", "MultiLang", "audio"})
            std::filesystem::create_directory_symlink(real / sub, dir / "assets" / sub);
        std::filesystem::copy_file(real / "mapdata" / "map_1.json",
                                   dir / "assets" / "mapdata" / "map_1.json");
        std::ofstream(dir / "assets" / "mapdata" / "map_3.json") << rules::WriteMapData(LargestMap(3));
        app::install(registry);
        auto options = app::parseOptions(
            {"--seed", "1", "--clock", "2024-01-01T09:00:00", "--data-dir", (dir / "data").string(),
             "--assets", (dir / "assets").string(), "--level", "3"},
            registry);
        options.headless = true;
        driver = std::make_unique<app::Driver>(options, registry);
        driver->engine().log.setEcho(false);
        driver->wait(7);  // start-up and the board's entry
    }
    ~Game() {
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    LoadData& controller() { return *LoadData::Instance; }
};

void BM_StartLargestAllowedMap(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.controller().ReplayGame();
        state.PauseTiming();
        game.driver->frames(1);  // the old views are released at the end of a frame
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(game.controller().numberTiles);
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
