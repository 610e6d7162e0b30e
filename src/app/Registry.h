#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Script.h"
#include "platform/scene/SceneManager.h"

namespace app {

class Driver;

// A command-line option the game adds (--level N).
struct OptionDef {
    std::string name;       // "--level"
    std::string valueName;  // "N"; empty for a flag
    std::string help;       // one line for --help
    // Checks a value when the command line is read; answers an error message, empty when it is good.
    std::function<std::string(const std::string&)> check = {};
};

// A member of the state dump that a subsystem writes ("screen", "panels", "game", ...). The writer answers
// null while its subsystem does not exist, and the member is then absent from the dump.
struct DumpMember {
    std::string name;
    std::function<nlohmann::ordered_json(Driver&)> write;
};

// What the game plugs into the application, filled before start-up by an installer (main.cpp calls it):
// the scenes and how it starts, its script commands, its dump members and options, and the hooks of the
// application's life. Header-only, so that any library of the game can fill it.
class Registry {
public:
    using Hook = std::function<void()>;

    // A scene the engine can load by name.
    void addScene(std::string name, eng::SceneManager::Builder builder) {
        scenes_.emplace_back(std::move(name), std::move(builder));
    }
    // Loaded at start-up, in the order given.
    void startWith(std::string scene) { startScenes_.push_back(std::move(scene)); }
    // Runs after the start scenes are loaded, before the first frame.
    void onStart(std::function<void(Driver&)> fn) { startup_.push_back(std::move(fn)); }

    void addCommand(CommandDef def) {
        unique(findCommand(commands_, def.name) == nullptr, "script command", def.name);
        commands_.push_back(std::move(def));
    }
    void addDumpMember(std::string name, std::function<nlohmann::ordered_json(Driver&)> write) {
        for (const auto& m : dump_) unique(m.name != name, "dump member", name);
        dump_.push_back({std::move(name), std::move(write)});
    }
    void addOption(OptionDef def) {
        for (const auto& o : options_) unique(o.name != def.name, "option", def.name);
        options_.push_back(std::move(def));
    }

    // The user quits (a window closed, the quit command): the quit save goes here.
    void onQuit(Hook h) { quit_.push_back(std::move(h)); }
    // The application leaves for the background, and returns from it.
    void onPause(Hook h) { pause_.push_back(std::move(h)); }
    void onResume(Hook h) { resume_.push_back(std::move(h)); }

    const auto& scenes() const { return scenes_; }
    const std::vector<std::string>& startScenes() const { return startScenes_; }
    const std::vector<std::function<void(Driver&)>>& startup() const { return startup_; }
    const std::vector<CommandDef>& commands() const { return commands_; }
    const std::vector<DumpMember>& dumpMembers() const { return dump_; }
    const std::vector<OptionDef>& options() const { return options_; }
    const std::vector<Hook>& quitHooks() const { return quit_; }
    const std::vector<Hook>& pauseHooks() const { return pause_; }
    const std::vector<Hook>& resumeHooks() const { return resume_; }

private:
    static void unique(bool ok, const char* what, const std::string& name) {
        if (!ok) throw std::logic_error(std::string(what) + " '" + name + "' is registered twice");
    }

    std::vector<std::pair<std::string, eng::SceneManager::Builder>> scenes_;
    std::vector<std::string> startScenes_;
    std::vector<std::function<void(Driver&)>> startup_;
    std::vector<CommandDef> commands_;
    std::vector<DumpMember> dump_;
    std::vector<OptionDef> options_;
    std::vector<Hook> quit_, pause_, resume_;
};

}  // namespace app
