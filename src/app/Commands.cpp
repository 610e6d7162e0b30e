#include "app/Commands.h"

#include <SDL.h>

#include <cctype>

#include "app/Driver.h"
#include "app/Registry.h"
#include "platform/culture/Culture.h"
#include "platform/culture/LocalTime.h"

namespace app {

namespace {

std::string checkIso(const ScriptLine& l) {
    return eng::parseIso8601(l.text(0))
               ? ""
               : "'" + l.text(0) + "' is not a local date and time like 2024-03-01T09:30:00";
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

std::string checkIndex(const ScriptLine& l) {
    return l.integer(1) < 0 ? "an index starts at 0" : "";
}

}  // namespace

std::vector<CommandSpec> builtinCommands() {
    using A = Arg;
    using L = const ScriptLine&;
    return {
        {"wait", "wait SECONDS", {A::NonNegative}, [](Driver& d, L l) { d.wait(l.number(0)); }},
        {"frames", "frames N", {A::Count}, [](Driver& d, L l) { d.frames(l.integer(0)); }},
        {"click", "click PATH", {A::Word}, [](Driver& d, L l) { d.click(l.text(0)); }},
        {"tap",
         "tap X Y",
         {A::Number, A::Number},
         [](Driver& d, L l) {
             d.tap({static_cast<float>(l.number(0)), static_cast<float>(l.number(1))});
         }},
        {"key", "key NAME", {A::Word}, [](Driver& d, L l) { d.key(keyName(l.text(0))); }, checkKey},
        {"text",
         "text PATH STRING",
         {A::Word, A::Rest},
         [](Driver& d, L l) { d.typeText(l.text(0), l.text(1)); }},
        {"slider",
         "slider PATH VALUE",
         {A::Word, A::Number},
         [](Driver& d, L l) { d.setSlider(l.text(0), static_cast<float>(l.number(1))); }},
        {"toggle",
         "toggle PATH on|off",
         {A::Word, A::OnOff},
         [](Driver& d, L l) { d.setToggle(l.text(0), l.on(1)); }},
        {"dropdown",
         "dropdown PATH INDEX",
         {A::Word, A::Integer},
         [](Driver& d, L l) { d.chooseDropdown(l.text(0), static_cast<int>(l.integer(1))); },
         checkIndex},
        {"pinch",
         "pinch DELTA",
         {A::Number},
         [](Driver& d, L l) { d.pinch(static_cast<float>(l.number(0))); }},
        {"wheel",
         "wheel AMOUNT",
         {A::Number},
         [](Driver& d, L l) { d.wheel(static_cast<float>(l.number(0))); }},
        {"background", "background", {}, [](Driver& d, L) { d.background(); }},
        {"foreground", "foreground", {}, [](Driver& d, L) { d.foreground(); }},
        {"setclock",
         "setclock ISO-8601",
         {A::Word},
         [](Driver& d, L l) { d.engine().culture->setClock(*eng::parseIso8601(l.text(0))); },
         checkIso},
        {"advanceclock",
         "advanceclock SECONDS",
         {A::Number},
         [](Driver& d, L l) { d.engine().culture->advanceClock(l.number(0)); }},
        {"screenshot", "screenshot FILE", {A::Word}, [](Driver& d, L l) { d.screenshot(l.text(0)); }},
        {"dump", "dump FILE", {A::Word}, [](Driver& d, L l) { d.writeDump(l.text(0)); }},
        {"quit", "quit", {}, [](Driver& d, L) { d.quit(); }},
        {"kill", "kill", {}, [](Driver& d, L) { d.kill(); }},
    };
}

std::vector<CommandSpec> allCommands(const Registry& registry) {
    auto commands = builtinCommands();
    for (const auto& c : registry.commands()) {
        if (findCommand(commands, c.name))
            throw std::logic_error("script command '" + c.name + "' is registered twice");
        commands.push_back(c);
    }
    return commands;
}

}  // namespace app
