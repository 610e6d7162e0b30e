// Wall time of headless runs: start-up, and sixty seconds of game time on the start screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Driver.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/Registry.h"

namespace {

struct DataDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("larkspire-bench-" + std::to_string(::getpid()));
    DataDir() { std::filesystem::create_directories(path); }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

app::Options headlessOptions(const app::Registry& registry, const DataDir& dir) {
    auto o = app::parseOptions(
        {"--seed", "1", "--clock", "2024-01-01T09:00:00", "--data-dir", dir.path.string()}, registry);
    o.headless = true;
    return o;
}

void BM_StartUp(benchmark::State& state) {
    DataDir dir;
    app::Registry registry;
    app::install(registry);
    const auto options = headlessOptions(registry, dir);
    for (auto _ : state) {
        app::Driver driver(options, registry);
        driver.engine().log.setEcho(false);
        benchmark::DoNotOptimize(driver.engine().clock.frame());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_SixtySecondsOfGameTime(benchmark::State& state) {
    DataDir dir;
    app::Registry registry;
    app::install(registry);
    const auto options = headlessOptions(registry, dir);
    for (auto _ : state) {
        state.PauseTiming();
        app::Driver driver(options, registry);
        driver.engine().log.setEcho(false);
        state.ResumeTiming();
        driver.wait(60);
        benchmark::DoNotOptimize(driver.engine().clock.time());
    }
    state.counters["frames"] = 3600;
}
BENCHMARK(BM_SixtySecondsOfGameTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
