// The board of the largest level: building it (map text, parse, checks, deal, free flags, card views, camera
// fit) and one frame with every card in motion, headless, with and without drawing it off screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/Driver.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/rules/MapData.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace {

// The level with the most cards among the shipped maps.
int LargestLevel() {
    int best = 1;
    std::size_t most = 0;
    for (int level = 1; level <= LoadData::kMaxLevel; ++level) {
        std::ifstream in(std::filesystem::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata" /
                         ("map_" + std::to_string(level) + ".json"));
        if (!in) continue;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t cards = rules::ParseMapData(text).Positions.size();
        if (cards > most) {
            most = cards;
            best = level;
        }
    }
    return best;
}

struct Game {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("larkspire-bench-board-" + std::to_string(::getpid()));
    app::Registry registry;
    std::unique_ptr<app::Driver> driver;

    Game() {
        std::filesystem::create_directories(dir);
        app::install(registry);
        auto options = app::parseOptions({"--seed", "1", "--clock", "2024-01-01T09:00:00", "--data-dir",
                                          dir.string(), "--level", std::to_string(LargestLevel())},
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

    // Every card sways back and forth for as long as the benchmark runs.
    void setEverythingInMotion() {
        for (auto& [id, view] : controller().cardViews) {
            eng::Node& card = *view->node();
            eng::tweens().kill(&card);
            eng::tweens()
                .move(card, card.worldPosition() + eng::Vec3{0.5f, 0.25f, 0}, 0.7)
                .loops(-1, eng::LoopType::Yoyo);
            eng::tweens().scale(card, 1.2f, 0.9).loops(-1, eng::LoopType::Yoyo);
        }
    }
};

void BM_BuildLargestBoard(benchmark::State& state) {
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
BENCHMARK(BM_BuildLargestBoard)->Unit(benchmark::kMillisecond);

void BM_FrameEveryCardMoving(benchmark::State& state) {
    Game game;
    game.setEverythingInMotion();
    for (auto _ : state) game.driver->frames(1);
    state.counters["cards"] = static_cast<double>(game.controller().cardViews.size());
}
BENCHMARK(BM_FrameEveryCardMoving)->Unit(benchmark::kMicrosecond);

void BM_FrameEveryCardMovingDrawn(benchmark::State& state) {
    Game game;
    game.setEverythingInMotion();
    eng::Engine& engine = game.driver->engine();
    for (auto _ : state) {
        game.driver->frames(1);
        engine.renderer->render(engine.scenes);
    }
    state.counters["cards"] = static_cast<double>(game.controller().cardViews.size());
}
BENCHMARK(BM_FrameEveryCardMovingDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
