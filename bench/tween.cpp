// Cost of one frame of the tween phase with 600 cards each moving and scaling (a full board shuffling),
// and of starting that many tweens.
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"

namespace {

// The tween manager is driven directly, without the rest of the engine's frame, on cards laid out
// in a grid. One benchmark starts its tweens once and times updates of them; the other times only
// starting them, with a new manager in each iteration. Both count one item per tween, 1200 an
// iteration, so their rates can be compared.
constexpr int kCards = 600;

std::vector<eng::Node*> makeCards(eng::Engine& engine) {
    auto* board = engine.scenes.createScene("Board")->createChild("board");
    std::vector<eng::Node*> cards;
    for (int i = 0; i < kCards; ++i) {
        auto* c = board->createChild("card");
        // Rows of 30 by integer division: card 599 sits at x 29, y 19.
        c->setLocalPosition({static_cast<float>(i % 30), static_cast<float>(i / 30), 0});
        cards.push_back(c);
    }
    return cards;
}

void BM_UpdateMoveAndScale(benchmark::State& state) {
    eng::Engine engine;
    auto& tweens = eng::installTweens(engine);
    // Argument 0 moves the cards in local position, 1 in world position; the scale tweens are the
    // same in both.
    const bool world = state.range(0) != 0;
    for (auto* c : makeCards(engine)) {
        // Endless back and forth, so every frame measured updates all 1200 tweens.
        auto move = world ? tweens.move(*c, {0, 0, 0}, 0.3) : tweens.moveLocal(*c, {0, 0, 0}, 0.3);
        move.ease(eng::Ease::InBack).loops(-1, eng::LoopType::Yoyo);
        tweens.scale(*c, 1.2f, 0.3).loops(-1, eng::LoopType::Yoyo);
    }
    for (auto _ : state) {
        // update() takes no time step, so the clock is moved on by a sixtieth of a second before
        // it.
        engine.clock.beginFrame(1.0 / 60);
        tweens.update();
    }
    state.SetItemsProcessed(state.iterations() * kCards * 2);
    state.SetLabel(world ? "world position" : "local position");
}
BENCHMARK(BM_UpdateMoveAndScale)->Arg(0)->Arg(1);

void BM_StartMoveAndScale(benchmark::State& state) {
    eng::Engine engine;
    const auto cards = makeCards(engine);
    for (auto _ : state) {
        // Made inside the loop so that each iteration starts with no tweens; destroying the
        // manager with its 1200 tweens is therefore timed as well.
        eng::TweenManager tweens;
        for (auto* c : cards) {
            tweens.moveLocal(*c, {0, 0, 0}, 0.3).ease(eng::Ease::InBack);
            tweens.scale(*c, 1.2f, 0.3);
        }
        benchmark::DoNotOptimize(tweens.count());
    }
    state.SetItemsProcessed(state.iterations() * kCards * 2);
}
BENCHMARK(BM_StartMoveAndScale);

}  // namespace

BENCHMARK_MAIN();
