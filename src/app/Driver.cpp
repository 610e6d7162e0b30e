#include "app/Driver.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/Commands.h"
#include "platform/audio/Audio.h"
#include "platform/core/MainLoop.h"
#include "platform/culture/Culture.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/FileWrite.h"
#include "platform/storage/Prefs.h"
#include "platform/tween/Tween.h"
#include "profile/PlayerNotices.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The dump's members in the order the design lists them; members the game adds under other names follow.
constexpr std::array<std::string_view, 11> kDumpOrder = {
    "time", "frame", "screen", "panels", "profile", "prefs", "game", "audio", "analytics", "ads", "log"};
constexpr std::array<std::string_view, 5> kOwnMembers = {"time", "frame", "prefs", "audio", "log"};

// The longest a window that drew nothing waits before it runs a frame again.
constexpr double kLongestIdleWait = 0.05;
// The longest a script frame waits for work on its way outside: beyond every time-out of the services.
constexpr double kLongestOutsideWait = 330;

void writePref(eng::Prefs& prefs, const PrefSetting& p) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>)
                prefs.setInt(p.key, v);
            else if constexpr (std::is_same_v<T, double>)
                prefs.setFloat(p.key, v);
            else
                prefs.setString(p.key, v);
        },
        p.value);
}

// LARKSPIRE_RENDERER=software|gpu overrides the renderer the machine would get.
eng::RendererChoice rendererChoice(eng::Log& log) {
    const char* asked = std::getenv("LARKSPIRE_RENDERER");
    const std::string_view name = asked ? asked : "";
    if (name.empty() || name == "auto") return eng::RendererChoice::Automatic;
    if (name == "software") return eng::RendererChoice::Software;
    if (name == "gpu") return eng::RendererChoice::Accelerated;
    log.warning("LARKSPIRE_RENDERER=" + std::string(name) +
                " is not auto, software or gpu; the renderer is chosen for the machine");
    return eng::RendererChoice::Automatic;
}

}  // namespace

Driver::Driver(Options options, const Registry& registry)
    : options_(std::move(options)), registry_(registry), commands_(allCommands(registry)) {
    for (const auto& m : registry_.dumpMembers())
        for (auto own : kOwnMembers)
            if (m.name == own)
                throw std::logic_error("dump member '" + m.name + "' belongs to the application");

    killAction_ = [] {
        std::fflush(nullptr);
        _exit(0);
    };

    auto& log = engine_.log;
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (!fs::is_directory(options_.dataDir, ec))
        throw StartError("cannot use the data folder " + options_.dataDir.string());
    if (!log.openFile((options_.dataDir / "larkspire.log").string()))
        log.warning("cannot write the log file in " + options_.dataDir.string());

    if (options_.seed) engine_.seed(*options_.seed);

    // The culture first: its clock stamps the name of a damaged store set aside.
    engine_.culture = std::make_shared<eng::Culture>([this] { return engine_.clock.unscaledTime(); });
    if (options_.language) engine_.culture->setLanguage(*options_.language);
    if (options_.clock) engine_.culture->setClock(*options_.clock);

    // The store always opens: a damaged one is set aside (and the player told once the home page is up),
    // one that cannot be written is read as it is or replaced by one in memory.
    PlayerNotices::Clear();
    eng::Prefs::Recovery recovery;
    recovery.now = [this] { return engine_.culture->now(); };
    recovery.onSetAside = [](const fs::path&) {
        PlayerNotices::Post(
            "G_StoreDamaged",
            "Your save file was damaged. It has been set aside and the game starts with a new one.");
    };
    engine_.prefs = eng::Prefs::openFile(options_.dataDir / "prefs.sqlite", &log, std::move(recovery));
    for (const auto& p : options_.prefs) writePref(*engine_.prefs, p);

    if (!fs::is_directory(options_.assets, ec))
        log.warning("no assets folder at " + options_.assets.string());
    engine_.assets = std::make_shared<eng::AssetStore>(options_.assets, &log);
    engine_.services =
        eng::makeLocalServices(engine_, options_.serviceSettings, options_.dev, options_.dataDir);

    if (options_.headless) {
        // Nothing is drawn frame by frame: a screenshot draws the frame it shows.
        engine_.renderer = eng::makeSdlOffscreenRenderer(options_.size.w, options_.size.h, &log);
    } else {
        std::string error;
        engine_.renderer = eng::makeSdlWindowRenderer(options_.size.w, options_.size.h, "Larkspire", &error,
                                                      &log, rendererChoice(log));
        if (!engine_.renderer) throw WindowError("cannot open a window: " + error);
        // Without a display SDL falls back to a video driver that shows nothing; unless asked for, that is
        // no window at all.
        const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
            throw WindowError("cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        engine_.drawPhase = [this] { engine_.renderer->render(engine_.scenes); };
    }
    engine_.input = std::make_shared<eng::Input>();
    engine_.inputPhase = [this] { engine_.input->dispatch(); };
    eng::installTweens(engine_);
    eng::installAudio(engine_);

    for (const auto& [name, builder] : registry_.scenes()) engine_.scenes.registerScene(name, builder);
    for (const auto& name : registry_.startScenes())
        if (!engine_.scenes.load(name)) log.error("no scene named " + name);
    for (const auto& start : registry_.startup()) start(*this);
}

Driver::~Driver() = default;

void Driver::frames(long long n) {
    for (long long i = 0; i < n && !over_; ++i) {
        // Frames of a script are virtual: work on its way outside (a request to a server) is waited for in
        // real time, so its answer lands in the next frame however slow the peer, and a run repeats itself.
        if (engine_.outside.inFlight() > 0 && !engine_.outside.awaitQuiet(kLongestOutsideWait))
            engine_.log.warning("outside work still unanswered after " +
                                std::to_string(static_cast<int>(kLongestOutsideWait)) + " s; going on");
        engine_.step(kFrameSeconds);
    }
}

void Driver::wait(double seconds) {
    frames(std::llround(seconds * kFramesPerSecond));
}

eng::Node& Driver::node(const std::string& path) {
    eng::Node* n = engine_.scenes.find(path);
    if (!n) throw CommandError("no node at " + path);
    return *n;
}

void Driver::tap(eng::Vec2 p) {
    const eng::Vec2 canvas = eng::canvasSize();
    if (p.x < 0 || p.y < 0 || p.x >= canvas.x || p.y >= canvas.y) {
        std::ostringstream message;
        message << "the point " << p.x << " " << p.y << " is outside the " << canvas.x << "x" << canvas.y
                << " canvas";
        throw CommandError(message.str());
    }
    engine_.input->queueTap(p);
    frames(1);
}

void Driver::key(const std::string& name) {
    engine_.input->queueKey(name);
    frames(1);
    // Let go, as a finger would: the key is held for its own frame only.
    engine_.input->queueKeyUp(name);
}

void Driver::wheel(float amount) {
    engine_.input->queueWheel(amount);
    frames(1);
}

void Driver::pinch(float delta) {
    engine_.input->queuePinch(delta);
    frames(1);
}

eng::PressResult Driver::click(const std::string& path) {
    const auto result = eng::ui::press(&node(path));
    if (result == eng::PressResult::Hidden) throw CommandError(path + " is hidden");
    if (result == eng::PressResult::NotAControl) throw CommandError(path + " is not a control");
    return result;
}

template <class T>
T& Driver::controlAt(const std::string& path, const char* kind) {
    eng::Node& n = node(path);
    T* control = n.get<T>();
    if (!control) throw CommandError(path + " is not a " + kind);
    if (!n.activeInHierarchy()) throw CommandError(path + " is hidden");
    return *control;
}

bool Driver::press(const std::string& path) {
    return click(path) == eng::PressResult::Pressed;
}

void Driver::typeText(const std::string& path, const std::string& text) {
    auto& field = controlAt<eng::TextField>(path, "text field");
    if (!press(path)) return;
    field.setText(text, true);
    field.endEdit();
}

void Driver::setSlider(const std::string& path, float value) {
    auto& slider = controlAt<eng::Slider>(path, "slider");
    if (press(path)) slider.setValue(value);
}

void Driver::setToggle(const std::string& path, bool on) {
    auto& toggle = controlAt<eng::Toggle>(path, "toggle");
    if (toggle.isOn() != on) press(path);
}

void Driver::chooseDropdown(const std::string& path, int index) {
    auto& dropdown = controlAt<eng::Dropdown>(path, "drop-down list");
    const auto count = static_cast<int>(dropdown.options.size());
    if (index < 0 || index >= count)
        throw CommandError(path + " has " + std::to_string(count) + " options; there is no option " +
                           std::to_string(index));
    if (!press(path)) return;
    dropdown.setValue(index);
    dropdown.hide();
}

void Driver::screenshot(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (!engine_.renderer->screenshot(file.string())) throw CommandError("cannot write " + file.string());
    engine_.log.info("screenshot written to " + fs::absolute(file, ec).string());
}

void Driver::raise(const std::vector<Registry::Hook>& hooks) {
    for (const auto& h : hooks) h();
}

void Driver::background() {
    if (background_) return;
    background_ = true;
    engine_.log.info("application paused");
    raise(registry_.pauseHooks());
}

void Driver::foreground() {
    if (!background_) return;
    background_ = false;
    engine_.log.info("application resumed");
    raise(registry_.resumeHooks());
}

void Driver::quit() {
    if (over_) return;
    engine_.log.info("application quit");
    raise(registry_.quitHooks());
    over_ = true;
}

void Driver::kill() {
    over_ = true;
    if (killAction_) killAction_();
}

nlohmann::ordered_json Driver::dump() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    const auto own = [&](std::string_view name) -> bool {
        if (name == "time")
            j["time"] = engine_.clock.time();
        else if (name == "frame")
            j["frame"] = engine_.clock.frame();
        else if (name == "prefs") {
            auto& prefs = j["prefs"] = nlohmann::ordered_json::object();
            for (const auto& e : engine_.prefs->entries())
                std::visit([&](const auto& v) { prefs[e.key] = v; }, e.value);
        } else if (name == "audio") {
            j["audio"] = engine_.audio->dumpJson();
        } else if (name == "log") {
            auto& lines = j["log"] = nlohmann::ordered_json::array();
            for (const auto& l : engine_.log.lines()) lines.push_back(l);
        } else {
            return false;
        }
        return true;
    };
    const auto& members = registry_.dumpMembers();
    std::vector<bool> written(members.size(), false);
    // A member whose subsystem does not exist (yet) answers null and is left out rather than faked.
    const auto write = [&](std::size_t i) {
        written[i] = true;
        if (auto value = members[i].write(*this); !value.is_null()) j[members[i].name] = std::move(value);
    };
    for (auto name : kDumpOrder) {
        if (own(name)) continue;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].name == name) write(i);
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        if (!written[i]) write(i);
    return j;
}

std::string Driver::dumpText() {
    return dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Driver::writeDump(const fs::path& file) {
    const std::string text = dumpText();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (const std::string problem = eng::writeFile(file, text); !problem.empty()) {
        engine_.log.warning("dump not written (" + file.string() + "): " + problem);
        throw CommandError("cannot write " + file.string());
    }
}

void Driver::run(const std::vector<ScriptLine>& script) {
    for (const auto& line : script) {
        if (over_) return;
        const CommandDef* def = findCommand(commands_, line.command);
        try {
            def->run(*this, line);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& e) {
            throw ScriptError(line.line, line.command + ": " + e.what());
        }
    }
}

void Driver::runScript(std::string_view text) {
    run(parseScript(text, commands_));
}

namespace {

// The driver of the window loop; the loop's frame holds it.
Driver* gWindowed = nullptr;

}  // namespace

Driver* Driver::windowed() {
    return gWindowed;
}

void Driver::runWindow(std::shared_ptr<Driver> driver) {
    // An answer from outside wakes a loop asleep on its events.
    driver->engine_.outside.wake = [] {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    };
    gWindowed = driver.get();
    eng::runFrames(
        [driver, last = SDL_GetPerformanceCounter()]() mutable {
            const eng::FrameEnd end = driver->windowFrame(last);
            if (end.over) gWindowed = nullptr;
            return end;
        },
        kFrameSeconds);
}

eng::FrameEnd Driver::windowFrame(std::uint64_t& last) {
    for (SDL_Event e; !over_ && SDL_PollEvent(&e);) {
        if (e.type == SDL_QUIT)
            quit();
        else if (e.type == SDL_APP_WILLENTERBACKGROUND)
            background();
        else if (e.type == SDL_APP_DIDENTERFOREGROUND)
            foreground();
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            background();
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) {
            foreground();
            engine_.renderer->invalidate();
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            engine_.renderer->invalidate();
        else
            engine_.input->handleSdlEvent(e);
    }
    if (over_) return {.over = true};
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a breakpoint) is one long frame, not a leap in game time.
    const double elapsed =
        std::min(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()), 0.1);
    last = now;
    engine_.step(elapsed);
    if (engine_.clock.frame() == 1) {
        engine_.log.info("first frame shown");
        // Opening the sound device takes 20 to 120 ms on some machines: the window shows first, and
        // what was asked to play meanwhile (the menu music) starts now.
        engine_.audio->openDevice();
    }
    if (engine_.renderer->lastFrame().drawn) return {.over = over_};
    // A frame that drew nothing waits for the next event, or for whatever is due next, so a still window
    // costs next to nothing; the wait stays short enough for behaviours' own updates to be seen soon, and
    // within the longest frame, so game time loses nothing.
    const bool tweening = engine_.tweens && engine_.tweens->count() > 0;
    const double due = tweening ? 0 : engine_.secondsUntilDue();
    return {.over = over_, .drawn = false, .idle = std::clamp(due, kFrameSeconds, kLongestIdleWait)};
}

}  // namespace app
