#pragma once
// The game for a benchmark, started headless as the program starts it (same options, same registry, same
// driver) with the seed and the clock pinned, in a temporary folder removed afterwards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "board/LoadData.h"

namespace bench {

class BenchGame {
public:
    // `name` names the folder, which exists from here on, so assets can be laid in it before start().
    explicit BenchGame(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("larkspire-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        app::install(registry);
    }
    ~BenchGame() {
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the game with these options after the pinned ones, then lets `seconds` of game time pass.
    void start(const std::vector<std::string>& args, double seconds) {
        std::vector<std::string> all = {"--seed", "1", "--clock", "2024-01-01T09:00:00"};
        all.insert(all.end(), args.begin(), args.end());
        app::Options options = app::parseOptions(all, registry);
        options.headless = true;
        driver = std::make_unique<app::Driver>(options, registry);
        engine().log.setEcho(false);
        driver->wait(seconds);
    }

    eng::Engine& engine() { return driver->engine(); }
    LoadData& controller() { return *LoadData::Instance; }

    // Times building the board again, as a replay does; the frame that releases the old views is not timed.
    void timeBoardBuilds(benchmark::State& state) {
        for (auto _ : state) {
            controller().ReplayGame();
            state.PauseTiming();
            driver->frames(1);
            state.ResumeTiming();
        }
        state.counters["cards"] = static_cast<double>(controller().numberTiles);
    }

    const std::filesystem::path dir;
    app::Registry registry;
    std::unique_ptr<app::Driver> driver;
};

}  // namespace bench
