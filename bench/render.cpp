#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Build.h"

namespace {

// A board as the game lays it out: 300 cards of a body and an emoji face on a 9:16 screen, with a canvas of a
// few labels and buttons over it.
void buildBoard(eng::Engine& engine) {
    eng::Node* scene = engine.scenes.createScene("Bench");
    eng::Node* cam = scene->createChild("Main Camera");
    cam->setLocalPosition({0, 0, -10});
    cam->add<eng::Camera>()->orthographicSize = 7.7f;
    const char* faces[] = {"\xF0\x9F\x8D\x8E", "\xF0\x9F\x90\xA6", "\xF0\x9F\x8C\xB8", "\xF0\x9F\x8D\x8B"};
    eng::TextureStore& store = engine.renderer->textures();
    eng::Node* board = scene->createChild("Board");
    for (int i = 0; i < 150; ++i) {
        const int layer = i / 30, gx = i % 6, gy = (i / 6) % 5;
        eng::Node* card = board->createChild("CardView_" + std::to_string(i));
        card->setLocalPosition({-2.5f + gx + 0.5f * layer, 3 - gy * 1.2f, -0.001f * gy - 0.1f * layer});
        auto* body = card->createChild("Base")->add<eng::Sprite>();
        body->color = eng::Color::rgba255(250, 245, 230);
        body->sortingOrder = 20 * layer;
        body->size = {1, 1.15f};
        auto* face = card->createChild("View")->add<eng::Sprite>();
        face->texture = store.emoji(faces[i % 4]);
        face->sortingOrder = 20 * layer + 1;
        face->size = {0.8f, 0.8f};
        face->tapArea = face->localRect();
    }
    eng::Node& root = *eng::ui::canvas(*scene, "UICanvas")->node();
    eng::ui::label(root, "txtLevel", eng::Layout::top(150, 60), "Level 12", 80);
    eng::ui::button(root, "btnHint", eng::Layout::at({0.2f, 1}, {200, 160}, {0, -80}), "Hint");
    eng::ui::button(root, "btnUndo", eng::Layout::at({0.5f, 1}, {200, 160}, {0, -80}), "Undo");
    eng::ui::slider(root, "sliderTime", eng::Layout::at({0.5f, 0}, {900, 40}, {0, 220}), 0.6f);
}

// Frames of that board drawn through SDL's software renderer at 540 x 960, with every card nudged each frame
// (the whole picture drawn again) or with nothing changed.
void frameOf(benchmark::State& state, bool moving) {
    eng::Engine engine;
    engine.log.setEcho(false);
    engine.renderer = eng::makeSdlOffscreenRenderer(540, 960);
    buildBoard(engine);
    engine.renderer->render(engine.scenes);  // uploads and text out of the measure
    eng::Node& board = *engine.scenes.find("Board");
    float x = 0;
    for (auto _ : state) {
        if (moving) board.setLocalPosition({x = x > 0 ? 0 : 0.1f, 0, 0});
        engine.renderer->render(engine.scenes);
    }
    state.counters["sprites"] = engine.renderer->lastFrame().sprites;
}

void OffscreenFrameOf300SpritesMoving(benchmark::State& state) {
    frameOf(state, true);
}
void OffscreenFrameOf300SpritesStill(benchmark::State& state) {
    frameOf(state, false);
}

// The world's drawing order alone: the scene walk and the sort the frame and every world tap do.
void SpriteOrderOf300Sprites(benchmark::State& state) {
    eng::Engine engine;
    engine.log.setEcho(false);
    engine.renderer = eng::makeNullRenderer(1080, 1920);
    buildBoard(engine);
    const auto cameras = eng::camerasInOrder(engine.scenes);
    for (auto _ : state) benchmark::DoNotOptimize(eng::spritesInOrder(engine.scenes, *cameras.front()));
}

}  // namespace

BENCHMARK(OffscreenFrameOf300SpritesMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(OffscreenFrameOf300SpritesStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteOrderOf300Sprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
