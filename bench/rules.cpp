// Cost of building a board from a map text and of the cover test, on maps up to 300 cards over 8 layers.
#include <benchmark/benchmark.h>

#include <string>

#include "board/rules/GameModel.h"
#include "board/rules/MapData.h"
#include "board/rules/Random.h"

namespace {

constexpr int kLayers = 8;

// n cards spread evenly over 8 layers, each layer a grid 7 cards wide, odd layers shifted by one unit so
// that most cards are covered by the layer above.
MapData BigMap(int n) {
    MapData map;
    map.MapId = 600;
    map.ViewUnlockPercents.assign(100, 100);
    const int perLayer = (n + kLayers - 1) / kLayers;
    for (int i = 0; i < n; ++i) {
        const int z = i / perLayer;
        const int k = i % perLayer;
        map.Positions.push_back({2 * (k % 7) + z % 2, 2 * (k / 7) + z % 2, z, (i / 3) % 4});
    }
    return map;
}

const rules::DealMode kRandomDeal{true, 40};

void BM_ParseDealRefresh(benchmark::State& state) {
    const std::string text = rules::WriteMapData(BigMap(static_cast<int>(state.range(0))));
    rules::SeededRandom random(1);
    for (auto _ : state) {
        GameModel model;
        benchmark::DoNotOptimize(model.RandomMapData(rules::ParseMapData(text), kRandomDeal, random).data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseDealRefresh)->Arg(27)->Arg(150)->Arg(300);

void BM_Parse(benchmark::State& state) {
    const std::string text = rules::WriteMapData(BigMap(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(rules::ParseMapData(text).Positions.data());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_Parse)->Arg(300);

void BM_DealAndRefresh(benchmark::State& state) {
    const MapData map = BigMap(static_cast<int>(state.range(0)));
    rules::SeededRandom random(2);
    GameModel model;
    for (auto _ : state) benchmark::DoNotOptimize(model.RandomMapData(map, kRandomDeal, random).data());
}
BENCHMARK(BM_DealAndRefresh)->Arg(300);

void BM_RefreshSlot(benchmark::State& state) {
    rules::SeededRandom random(3);
    GameModel model;
    model.RandomMapData(BigMap(static_cast<int>(state.range(0))), kRandomDeal, random);
    for (auto _ : state) {
        model.gameBroad.RefreshSlot();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshSlot)->Arg(27)->Arg(150)->Arg(300);

// One live cover test (a tap): a covered bottom card stops at its first cover, a free top card scans the
// whole board.
void BM_CoverTest(benchmark::State& state) {
    rules::SeededRandom random(4);
    GameModel model;
    model.RandomMapData(BigMap(300), kRandomDeal, random);
    const int cardId = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(model.isCanClick(cardId));
}
BENCHMARK(BM_CoverTest)->Arg(0)->Arg(299);

void BM_ShuffleBoardView(benchmark::State& state) {
    rules::SeededRandom random(5);
    GameModel model;
    model.RandomMapData(BigMap(300), kRandomDeal, random);
    for (auto _ : state) {
        model.gameBroad.ShuffleBoardView(random);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShuffleBoardView);

}  // namespace

BENCHMARK_MAIN();
