#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/rules/Solver.h"
#include "editor/CreateMapManager.h"
#include "editor/MapMeasure.h"
#include "lib/MapFiles.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"

namespace {

// The editor's grid of 10,000 cells and a map of 150 cards seen whole, drawn through SDL's software
// renderer at 540 x 960 with every card nudged each frame (the whole picture drawn again).
struct Editor {
    eng::Engine engine;
    CreateMapManager* manager = nullptr;
    eng::Node* cards = nullptr;

    Editor() {
        engine.log.setEcho(false);
        engine.prefs = eng::Prefs::openInMemory();
        engine.prefs->setInt("LastMapEdit", 1 << 30);  // a number with no file: a new map
        engine.renderer = eng::makeSdlOffscreenRenderer(540, 960);
        eng::Node* scene = engine.scenes.createScene("Editor");
        eng::Node* cam = scene->createChild("Main Camera");
        cam->setLocalPosition({13, -13, -10});
        cam->add<eng::Camera>()->orthographicSize = 16;
        eng::Node* grid = scene->createChild("gridParent");
        cards = scene->createChild("cardParent");
        manager = scene->createChild("CreateMapManager")->add<CreateMapManager>();
        manager->gridParent = grid;
        manager->cardParent = cards;
        engine.step(1.0 / 60);
        manager->OnToggleAddClick(true);
        for (int z = 0; z < 3; ++z) {
            manager->currentLayer = z;
            for (int i = 0; i < 50; ++i) manager->OnClickGrid({2 * (i % 10) + z, 2 * (i / 10) + z});
        }
        manager->OnPreviousLayer();
        engine.renderer->render(engine.scenes);
    }
};

void frame(benchmark::State& state, bool gridShown) {
    Editor editor;
    editor.manager->OnToggleshowGridClick(gridShown);
    float x = 0;
    for (auto _ : state) {
        editor.cards->setLocalPosition({x = x > 0 ? 0 : 0.01f, 0, 0});
        editor.engine.step(1.0 / 60);
        editor.engine.renderer->render(editor.engine.scenes);
    }
    state.counters["sprites"] = editor.engine.renderer->lastFrame().sprites;
}

void BM_EditorFrameGridHidden(benchmark::State& state) {
    frame(state, false);
}
BENCHMARK(BM_EditorFrameGridHidden)->Unit(benchmark::kMillisecond);

void BM_EditorFrameGridShown(benchmark::State& state) {
    frame(state, true);
}
BENCHMARK(BM_EditorFrameGridShown)->Unit(benchmark::kMillisecond);

// A tap: the card under it, else the cell there, found by arithmetic.
void BM_EditorTapHitTest(benchmark::State& state) {
    Editor editor;
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.manager->CardAt({x, -5}));
        benchmark::DoNotOptimize(editor.manager->CellAt({x, -5}));
        x = x > 20 ? 0 : x + 0.37f;
    }
}
BENCHMARK(BM_EditorTapHitTest)->Unit(benchmark::kMicrosecond);

// Starting the editor: the grid, its outline picture and the card picture.
void BM_EditorStart(benchmark::State& state) {
    for (auto _ : state) {
        Editor editor;
        benchmark::DoNotOptimize(editor.manager);
    }
}
BENCHMARK(BM_EditorStart)->Unit(benchmark::kMillisecond);

MapData Level(int n) {
    std::string path = LARKSPIRE_SOURCE_ASSETS;
    path += "/mapdata/map_";
    path += std::to_string(n);
    path += ".json";
    return content::LoadMapFile(path);
}

void LevelLabel(benchmark::State& state, const MapData& map) {
    std::string label = "level ";
    label += std::to_string(map.MapId);
    label += ", ";
    label += std::to_string(map.Positions.size());
    label += " cards";
    state.SetLabel(label);
}

// One measurement of the side panel (40 seeded deals, each played by the human-like player and searched when
// that player loses) on level 1 and on the largest level, level 600 (180 cards).
void BM_MeasureMap(benchmark::State& state) {
    const MapData map = Level(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(MapMeasure::Analyse(map)->solvable);
    LevelLabel(state, map);
}
BENCHMARK(BM_MeasureMap)->Arg(1)->Arg(600)->Unit(benchmark::kMillisecond);

// The same deals through one call of the analyser: what the measurement's steps of five deals, between
// which it can stop, cost over it.
void BM_AnalyseMapAtOnce(benchmark::State& state) {
    const MapData map = Level(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(rules::AnalyseMap(map, MapMeasure::Options()).solvable);
    LevelLabel(state, map);
}
BENCHMARK(BM_AnalyseMapAtOnce)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
