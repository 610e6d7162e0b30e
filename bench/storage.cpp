// The cost of saving the profile (serialise and one store write) and of loading it, with a full
// progression of 600 won levels, on a store file (synced at every commit) and in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/Prefs.h"
#include "profile/PlayerUser.h"

namespace {

// Saving and loading a large profile are timed whole, and turning it to and from text is timed
// alone, so the store's share can be told apart. All the benchmarks use the same profile, built
// before the loop. The whole runs pass its text through one key of the store, which lives in a
// temporary folder or in memory.
PlayerUser fullProfile() {
    PlayerUser p;
    p.PlayerName = "Nguyễn Văn An";
    // The values vary by level: level 600 gives 1, 620.5 and 1600.
    for (int level = 1; level <= 600; ++level)
        p.listResult.push_back({level, 1 + level % 3, 20.5f + level, 1000 + level});
    p.LevelSelected = p.MaxLevelUnlockted = 600;
    for (int id = 1; id <= 12; ++id) {
        p.listTileUnlock.push_back(id);
        p.listbackgroundUnlock.push_back(id);
    }
    return p;
}

// Owns a temporary folder of its own for one benchmark run and removes it with its contents at the
// end.
struct StoreFile {
    StoreFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "larkspire-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the path is taken from the
        // pattern only after this call.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~StoreFile() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

void BM_SerialiseProfile(benchmark::State& state) {
    const PlayerUser p = fullProfile();
    for (auto _ : state) benchmark::DoNotOptimize(eng::writeJson(p));
    state.counters["bytes"] = static_cast<double>(eng::writeJson(p).size());
}
BENCHMARK(BM_SerialiseProfile);

void BM_SaveProfile(benchmark::State& state) {
    const PlayerUser p = fullProfile();
    // Declared before the store, so it is destroyed after it and the folder outlives the open
    // database. The memory run makes the folder too but leaves it empty.
    StoreFile file;
    auto prefs =
        state.range(0) ? eng::Prefs::openFile(file.dir / "prefs.sqlite") : eng::Prefs::openInMemory();
    for (auto _ : state) prefs->setString("DataPlayer", eng::writeJson(p));
    state.SetLabel(state.range(0) ? "file" : "memory");
}
BENCHMARK(BM_SaveProfile)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
    StoreFile file;
    auto prefs = eng::Prefs::openFile(file.dir / "prefs.sqlite");
    prefs->setString("DataPlayer", eng::writeJson(fullProfile()));
    // The text is fetched from the store again in each iteration, so both the read and the parse
    // are timed.
    for (auto _ : state) benchmark::DoNotOptimize(eng::readJson<PlayerUser>(prefs->getString("DataPlayer")));
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

void BM_ParseProfile(benchmark::State& state) {
    const std::string text = eng::writeJson(fullProfile());
    for (auto _ : state) benchmark::DoNotOptimize(eng::readJson<PlayerUser>(text));
}
BENCHMARK(BM_ParseProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
