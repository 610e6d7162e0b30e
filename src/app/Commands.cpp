#include "app/Commands.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "app/Driver.h"
#include "app/Registry.h"
#include "base/Compat.h"
#include "platform/culture/Culture.h"
#include "platform/culture/LocalTime.h"
#include "platform/ui/Controls.h"

namespace app {

namespace {

// A line of wait or frames runs at most one day of game time: enough for any countdown or daily reward,
// and a larger number is a slip of the script (1e8 for 1e3) that would only keep the run busy.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
constexpr long long kMaxFrames = static_cast<long long>(kMaxWaitSeconds) * Driver::kFramesPerSecond;

// The device clock stays within the dates setclock can write: the years 0000 to 9999.
constexpr eng::LocalTime kClockFrom{std::chrono::local_days{std::chrono::year{0} / std::chrono::January / 1}};
constexpr eng::LocalTime kClockTo{
    std::chrono::local_days{std::chrono::year{10000} / std::chrono::January / 1} -
    std::chrono::milliseconds{1}};
constexpr double kClockSpanSeconds = std::chrono::duration<double>(kClockTo - kClockFrom).count();

// A number as a script would write it, in the fewest digits that read back to it (86400.5, 2e+17).
template <class Number>
std::string numberText(Number v) {
    return base::ShortestText(v);
}

std::string checkWait(const ScriptLine& l) {
    return l.number(0) <= kMaxWaitSeconds
               ? ""
               : numberText(l.number(0)) + " s is more than one day of game time (" +
                     numberText(kMaxWaitSeconds) + " s) in one line";
}

std::string checkFrames(const ScriptLine& l) {
    return l.integer(0) <= kMaxFrames
               ? ""
               : std::to_string(l.integer(0)) + " frames are more than one day of game time (" +
                     std::to_string(kMaxFrames) + ") in one line";
}

// The far edges of the canvas depend on --size and are checked when the tap runs.
std::string checkPoint(const ScriptLine& l) {
    return l.number(0) >= 0 && l.number(1) >= 0 ? ""
                                                : "the point " + numberText(l.number(0)) + " " +
                                                      numberText(l.number(1)) + " is outside the canvas";
}

std::string checkIso(const ScriptLine& l) {
    return eng::parseIso8601(l.text(0))
               ? ""
               : "'" + l.text(0) + "' is not a local date and time like 2024-03-01T09:30:00";
}

std::string checkClockStep(const ScriptLine& l) {
    return std::abs(l.number(0)) <= kClockSpanSeconds
               ? ""
               : numberText(l.number(0)) + " s would take any clock out of the years 0000 to 9999";
}

void advanceClock(Driver& d, const ScriptLine& l) {
    eng::Culture& culture = *d.engine().culture;
    const eng::LocalTime now = culture.now();
    const eng::LocalTime then =
        now + std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(l.number(0)));
    if (then < kClockFrom || then > kClockTo)
        throw CommandError("the clock reads " + eng::formatIso8601(now) + "; " + numberText(l.number(0)) +
                           " s would take it out of the years 0000 to 9999");
    culture.advanceClock(l.number(0));
}

// A slider takes the values between its ends, as a player's drag does.
void setSlider(Driver& d, const ScriptLine& l) {
    const std::string& path = l.text(0);
    const double value = l.number(1);
    if (const auto* slider = d.node(path).get<eng::Slider>()) {
        const float low = std::min(slider->minValue, slider->maxValue);
        const float high = std::max(slider->minValue, slider->maxValue);
        if (value < low || value > high)
            throw CommandError(path + " goes from " + numberText(low) + " to " + numberText(high) +
                               "; there is no value " + numberText(value));
    }
    d.setSlider(path, static_cast<float>(value));
}

// The input's name of a key ("escape", "return", "f1"), whatever the case it was written in; empty when
// there is no such key.
std::string keyName(const std::string& written) {
    const SDL_Keycode code = SDL_GetKeyFromName(written.c_str());
    if (code == SDLK_UNKNOWN) return {};
    std::string name = SDL_GetKeyName(code);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string checkKey(const ScriptLine& l) {
    return keyName(l.text(0)).empty() ? "unknown key '" + l.text(0) + "'" : "";
}

}  // namespace

std::vector<CommandDef> builtinCommands() {
    using A = Arg;
    using L = const ScriptLine&;
    return {
        {"wait", "wait SECONDS", {A::NonNegative}, [](Driver& d, L l) { d.wait(l.number(0)); }, checkWait},
        {"frames", "frames N", {A::Count}, [](Driver& d, L l) { d.frames(l.integer(0)); }, checkFrames},
        {"click", "click PATH", {A::Word}, [](Driver& d, L l) { d.click(l.text(0)); }},
        {"tap",
         "tap X Y",
         {A::Float, A::Float},
         [](Driver& d, L l) {
             d.tap({static_cast<float>(l.number(0)), static_cast<float>(l.number(1))});
         },
         checkPoint},
        {"key", "key NAME", {A::Word}, [](Driver& d, L l) { d.key(keyName(l.text(0))); }, checkKey},
        {"text",
         "text PATH STRING",
         {A::Word, A::Rest},
         [](Driver& d, L l) { d.typeText(l.text(0), l.text(1)); }},
        {"slider", "slider PATH VALUE", {A::Word, A::Float}, setSlider},
        {"toggle",
         "toggle PATH on|off",
         {A::Word, A::OnOff},
         [](Driver& d, L l) { d.setToggle(l.text(0), l.on(1)); }},
        {"dropdown",
         "dropdown PATH INDEX",
         {A::Word, A::Index},
         [](Driver& d, L l) { d.chooseDropdown(l.text(0), static_cast<int>(l.integer(1))); }},
        {"pinch",
         "pinch DELTA",
         {A::Float},
         [](Driver& d, L l) { d.pinch(static_cast<float>(l.number(0))); }},
        {"wheel",
         "wheel AMOUNT",
         {A::Float},
         [](Driver& d, L l) { d.wheel(static_cast<float>(l.number(0))); }},
        {"background", "background", {}, [](Driver& d, L) { d.background(); }},
        {"foreground", "foreground", {}, [](Driver& d, L) { d.foreground(); }},
        {"setclock",
         "setclock ISO-8601",
         {A::Word},
         [](Driver& d, L l) { d.engine().culture->setClock(*eng::parseIso8601(l.text(0))); },
         checkIso},
        {"advanceclock", "advanceclock SECONDS", {A::Number}, advanceClock, checkClockStep},
        {"screenshot", "screenshot FILE", {A::Word}, [](Driver& d, L l) { d.screenshot(l.text(0)); }},
        {"dump", "dump FILE", {A::Word}, [](Driver& d, L l) { d.writeDump(l.text(0)); }},
        {"quit", "quit", {}, [](Driver& d, L) { d.quit(); }},
        {"kill", "kill", {}, [](Driver& d, L) { d.kill(); }},
    };
}

std::vector<CommandDef> allCommands(const Registry& registry) {
    auto commands = builtinCommands();
    for (const auto& c : registry.commands()) {
        if (findCommand(commands, c.name))
            throw std::logic_error("script command '" + c.name + "' is registered twice");
        commands.push_back(c);
    }
    return commands;
}

}  // namespace app
