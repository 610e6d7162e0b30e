// The board of level 600, the largest level, on a 540 x 960 screen: building it (map text, parse, checks,
// deal, free flags, card views, camera fit) with its tile set already loaded and not yet loaded, and one
// frame as a window runs it (update, then drawing through SDL's software renderer, which is the code a window
// without a GPU runs), with every card in motion and with nothing moving. And a level's icon drawn from its
// map, as the level list draws one in a frame when the assets lack its picture (the browser's build): level
// 2, a small board, and level 600.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchGame.h"
#include "board/CardView.h"
#include "board/LevelIcon.h"
#include "board/ResourceHelper.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kLevel = 600;
constexpr int kWidth = 540, kHeight = 960;

struct Game : bench::BenchGame {
    Game() : BenchGame("board") {
        start({"--data-dir", dir.string(), "--level", std::to_string(kLevel), "--size",
               std::to_string(kWidth) + "x" + std::to_string(kHeight)},
              8);  // start-up and the board's entry
    }

    // Frames are drawn as in a window: the draw phase renders through the software renderer and presents.
    void drawEveryFrame() {
        eng::Engine& e = engine();
        e.drawPhase = [&e] { e.renderer->render(e.scenes); };
        driver->frames(2);  // uploads, glyphs and the first full picture out of the measure
    }

    // Every card sways and breathes for as long as the benchmark runs.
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
    game.timeBoardBuilds(state);
}
BENCHMARK(BM_BuildLargestBoard)->Unit(benchmark::kMillisecond);

// As a first play of the tile set: its bodies, shadows and highlight are made again; with the argument 1 the
// texture store is new as well, so the face glyphs are drawn and the emoji font opened too.
void BM_BuildLargestBoardTileSetNotLoaded(benchmark::State& state) {
    const bool newStore = state.range(0) == 1;
    Game game;
    eng::Engine& engine = game.engine();
    for (auto _ : state) {
        state.PauseTiming();
        game.controller().CleanMap();
        game.driver->frames(1);
        ResourceHelper::Instance->curTileSet.reset();
        if (newStore) engine.renderer = eng::makeSdlOffscreenRenderer(kWidth, kHeight, &engine.log);
        state.ResumeTiming();
        game.controller().ReplayGame();
    }
    state.counters["cards"] = static_cast<double>(game.controller().numberTiles);
}
BENCHMARK(BM_BuildLargestBoardTileSetNotLoaded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameEveryCardMoving(benchmark::State& state) {
    Game game;
    game.setEverythingInMotion();
    game.drawEveryFrame();
    for (auto _ : state) game.driver->frames(1);
    state.counters["cards"] = static_cast<double>(game.controller().cardViews.size());
    state.counters["sprites"] = game.engine().renderer->lastFrame().sprites;
}
BENCHMARK(BM_FrameEveryCardMoving)->Unit(benchmark::kMillisecond);

void BM_FrameNothingMoving(benchmark::State& state) {
    Game game;
    game.drawEveryFrame();
    const eng::Renderer& renderer = *game.engine().renderer;
    double drawn = 0;
    for (auto _ : state) {
        game.driver->frames(1);
        drawn += renderer.lastFrame().drawn;
    }
    state.counters["cards"] = static_cast<double>(game.controller().cardViews.size());
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameNothingMoving)->Unit(benchmark::kMillisecond);

// The painter is made before the measure (once a run, on the list's first icon); each icon is the map read
// and dealt, the card views built, two frames drawn off screen at four times the side, and the matte.
void BM_DrawLevelIcon(benchmark::State& state) {
    Game game;
    LevelIcon::Painter painter;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelIcon::ToTexture(painter.DrawLevel(level), "icon"));
        state.PauseTiming();
        game.engine().scenes.endFrame();
        state.ResumeTiming();
    }
    state.counters["side"] = painter.side();
}
BENCHMARK(BM_DrawLevelIcon)->Arg(2)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
