#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Registry.h"
#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/MainLoop.h"
#include "platform/culture/LocalTime.h"
#include "platform/ui/Controls.h"

namespace app {

// The game could not start: the data folder cannot be used.
class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No window could be opened (no display, no video driver).
class WindowError : public StartError {
public:
    using StartError::StartError;
};

// One run of the game: the engine with its subsystems, started from the options and the registry. The
// script mode, the window loop and the in-process test harness all drive the game through it.
class Driver {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

    // Opens the data folder and the preference store, writes the preferences of the command line, plugs
    // the subsystems in, loads the start scenes and runs the start hooks. Throws StartError.
    Driver(Options options, const Registry& registry);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    eng::Engine& engine() { return engine_; }
    const Options& options() const { return options_; }
    const Registry& registry() const { return registry_; }
    // The application's commands, then the game's.
    const std::vector<CommandDef>& commands() const { return commands_; }

    // Time: fixed frames of 1/60 s. wait runs round(seconds x 60) frames.
    void frames(long long n);
    void wait(double seconds);

    // The node at a path over all scenes; CommandError when there is none.
    eng::Node& node(const std::string& path);

    // Input as a player gives it: queued, then one frame runs, whose input phase delivers it. A tap is a
    // point of the canvas (1080 x 1920 on a 9:16 screen); CommandError outside it.
    void tap(eng::Vec2 canvasPoint);
    void key(const std::string& name);
    void wheel(float amount);
    void pinch(float delta);

    // The controls at a path, used as a player would, at once. A shown control that is not interactable
    // does nothing (the log says so). CommandError for no node, a hidden node, or no control of the kind.
    eng::PressResult click(const std::string& path);
    void typeText(const std::string& path, const std::string& text);
    void setSlider(const std::string& path, float value);
    void setToggle(const std::string& path, bool on);
    void chooseDropdown(const std::string& path, int index);

    // The current frame as a PNG of the screen's size (--size); CommandError when it cannot be written.
    void screenshot(const std::filesystem::path& file);

    // The application leaves for the background and returns; each raises its hooks once per change. The
    // frames go on in the background, headless and in a window alike.
    void background();
    void foreground();
    bool inBackground() const { return background_; }
    // Quits as a user would: the quit hooks run, then the run is over.
    void quit();
    // Dies at once, as if the system killed the process: by default the process exits with nothing run
    // on the way out. The in-process harness replaces the action and only marks the run over.
    void kill();
    void setKillAction(std::function<void()> action) { killAction_ = std::move(action); }
    // Whether quit or kill has ended the run.
    bool over() const { return over_; }

    // The state dump: time, frame, prefs, audio and log, and the registered members, in the design's order.
    nlohmann::ordered_json dump();
    // The dump as the dump command writes it (indented by two, invalid UTF-8 replaced, a final newline).
    std::string dumpText();
    void writeDump(const std::filesystem::path& file);

    // Runs a read script; stops after quit or kill. Throws ScriptError naming the failing line.
    void run(const std::vector<ScriptLine>& script);
    // Reads and runs a script text; the same errors.
    void runScript(std::string_view text);

    // The window loop: real frame times, the window's events to the input, drawing each frame, until the
    // user quits (closing the window). Minimising the window sends the application to the background. The
    // loop holds the driver: in the browser it goes on after this has returned (eng::runFrames).
    static void runWindow(std::shared_ptr<Driver> driver);
    // The driver whose window loop runs, null when none does (what the browser's page calls into).
    static Driver* windowed();

private:
    // One frame of the window loop; `last` is the performance counter at the previous frame.
    eng::FrameEnd windowFrame(std::uint64_t& last);
    void raise(const std::vector<Registry::Hook>& hooks);
    // The shown control of a kind at a path; CommandError otherwise.
    template <class T>
    T& controlAt(const std::string& path, const char* kind);
    // Presses it as a player would; false when the press did nothing (not interactable).
    bool press(const std::string& path);

    Options options_;
    const Registry& registry_;
    std::vector<CommandDef> commands_;
    eng::Engine engine_;
    bool background_ = false;
    bool over_ = false;
    std::function<void()> killAction_;
};

}  // namespace app
