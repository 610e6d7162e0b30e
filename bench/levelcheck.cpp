// How many deals a second the level analyser decides on the largest level.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/rules/GameModel.h"
#include "board/rules/Solver.h"
#include "lib/LevelGen.h"
#include "lib/MapFiles.h"

namespace {

// The map with the most cards is loaded once and shared by both benchmarks. Each builds the cards,
// the cover graph and one solver before its loop, then deals new faces in each iteration from a
// seed that counts up from 1. One benchmark plays the deal first and searches only after a loss;
// the other searches every deal, so the two show how much work the player's wins save.
struct Largest {
    int level = 0;
    MapData map;
};

const Largest& LargestLevel() {
    // The first call reads every map and later calls return the same object. Both benchmarks call
    // it ahead of their loops, which keeps the file reading out of the measure.
    static const Largest largest = [] {
        Largest l;
        for (int level = 1; level <= content::kLevelCount; ++level) {
            MapData map = content::LoadMapFile(std::string(LARKSPIRE_SOURCE_ASSETS) + "/mapdata/map_" +
                                               std::to_string(level) + ".json");
            // The strict comparison keeps the earlier level on a tie: with 150, 180 and 180 cards
            // at levels 1, 2 and 3, level 2 stays.
            if (map.Positions.size() > l.map.Positions.size()) l = {level, std::move(map)};
        }
        return l;
    }();
    return largest;
}

void Label(benchmark::State& state, const Largest& l) {
    state.SetLabel("level " + std::to_string(l.level) + ", " + std::to_string(l.map.Positions.size()) +
                   " cards");
    // One iteration is one deal, so iterations divided by the measured time give deals per second.
    state.counters["deals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A deal decided the way levelcheck decides it: dealt, played by the human-like player, searched when that
// player loses.
void BM_DecideDeal(benchmark::State& state) {
    const Largest& l = LargestLevel();
    const std::vector<CardData> cards = rules::CardsFromMap(l.map);
    const rules::CoverGraph g(cards);
    rules::Solver solver(g, cards, rules::AnalysisOptions{}.budget);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const std::vector<int> faces = rules::DealFaces(l.map, seed++);
        const rules::HumanGame human = rules::PlayHumanLike(g, cards, faces);
        // A won deal skips the search, so the time per iteration is an average over cheap and
        // costly deals.
        if (!human.won) benchmark::DoNotOptimize(solver.solve(faces).verdict);
        benchmark::DoNotOptimize(human.won);
    }
    Label(state, l);
}
BENCHMARK(BM_DecideDeal)->Unit(benchmark::kMicrosecond);

// The perfect-play search alone, on every deal.
void BM_SearchDeal(benchmark::State& state) {
    const Largest& l = LargestLevel();
    const std::vector<CardData> cards = rules::CardsFromMap(l.map);
    const rules::CoverGraph g(cards);
    rules::Solver solver(g, cards, rules::AnalysisOptions{}.budget);
    std::uint32_t seed = 1;
    long nodes = 0;
    for (auto _ : state) {
        const rules::SearchResult r = solver.solve(rules::DealFaces(l.map, seed++));
        nodes += r.nodes;
        benchmark::DoNotOptimize(r.verdict);
    }
    Label(state, l);
    // The mean is taken after the loop, when the iteration count is final.
    state.counters["nodes/deal"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SearchDeal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
