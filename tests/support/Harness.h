#pragma once
// The in-process harness: the game started as the program starts it (same command line, same driver, same
// registry), headless, on a fresh data folder, with the device clock and the random sources pinned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/Registry.h"
#include "support/TempDir.h"

namespace test {

class Harness {
public:
    // The options a run starts with unless the test says otherwise (later arguments win). The daily reward
    // of the pinned day is claimed, so that no panel opens by itself at the start of a returning player's
    // run unless the test asks for one.
    static std::vector<std::string> defaultArgs() {
        return {"--seed", "1", "--clock", "2024-01-01T09:00:00", "--set-pref", "LastReceiveReward=1"};
    }

    // `args` are command-line options, as a tester would give them (--set-pref, --language, ...).
    // `plug` fills the registry; by default, what the program plugs in.
    explicit Harness(std::vector<std::string> args = {},
                     std::function<void(app::Registry&)> plug = app::install)
        : args_(std::move(args)) {
        plug(registry_);
        start();
    }

    app::Driver& driver() { return *driver_; }
    eng::Engine& engine() { return driver_->engine(); }
    app::Registry& registry() { return registry_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    const TempDir& files() const { return files_; }

    void frames(long long n) { driver_->frames(n); }
    void wait(double seconds) { driver_->wait(seconds); }
    // As the script commands of the same names; a missing node or a hidden control throws app::CommandError.
    eng::PressResult click(const std::string& path) { return driver_->click(path); }
    void tap(float x, float y) { driver_->tap({x, y}); }
    void key(const std::string& name) { driver_->key(name); }
    void screenshot(const std::filesystem::path& png) { driver_->screenshot(png); }
    // Runs script lines as the script mode would; throws app::ScriptError naming the line.
    void run(const std::string& script) { driver_->runScript(script); }
    nlohmann::ordered_json dump() { return driver_->dump(); }
    eng::Node& node(const std::string& path) { return driver_->node(path); }
    bool logged(std::string_view text) const { return driver_->engine().log.contains(text); }

    // Ends the run as the system would (nothing runs on the way out) and starts again on the same data.
    void restart() {
        driver_->kill();
        driver_.reset();
        start();
    }

private:
    void start() {
        std::vector<std::string> all = defaultArgs();
        all.insert(all.end(), {"--data-dir", data_.path().string()});
        all.insert(all.end(), args_.begin(), args_.end());
        app::Options options = app::parseOptions(all, registry_);
        options.headless = true;
        driver_ = std::make_unique<app::Driver>(std::move(options), registry_);
        driver_->setKillAction({});
    }

    TempDir data_, files_;
    std::vector<std::string> args_;
    app::Registry registry_;
    std::unique_ptr<app::Driver> driver_;
};

}  // namespace test
