#include "app/Commands.h"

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

}  // namespace

std::vector<CommandSpec> builtinCommands() {
    using A = Arg;
    return {
        {"wait",
         "wait SECONDS",
         {A::NonNegative},
         [](Driver& d, const ScriptLine& l) { d.wait(l.number(0)); }},
        {"frames", "frames N", {A::Count}, [](Driver& d, const ScriptLine& l) { d.frames(l.integer(0)); }},
        {"background", "background", {}, [](Driver& d, const ScriptLine&) { d.background(); }},
        {"foreground", "foreground", {}, [](Driver& d, const ScriptLine&) { d.foreground(); }},
        {"setclock",
         "setclock ISO-8601",
         {A::Word},
         [](Driver& d, const ScriptLine& l) { d.engine().culture->setClock(*eng::parseIso8601(l.text(0))); },
         checkIso},
        {"advanceclock",
         "advanceclock SECONDS",
         {A::Number},
         [](Driver& d, const ScriptLine& l) { d.engine().culture->advanceClock(l.number(0)); }},
        {"dump", "dump FILE", {A::Word}, [](Driver& d, const ScriptLine& l) { d.writeDump(l.text(0)); }},
        {"quit", "quit", {}, [](Driver& d, const ScriptLine&) { d.quit(); }},
        {"kill", "kill", {}, [](Driver& d, const ScriptLine&) { d.kill(); }},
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
