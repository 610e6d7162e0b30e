// Fuzz target of the headless script reader: app::parseScript against the program's command list (the
// application's commands and the game's, as main() installs them), then every argument taken as its
// command runs would take it.
#include "app/Script.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "support/ProgramCommands.h"

namespace {

using test::programCommands;

void takeArguments(const app::ScriptLine& line, const app::CommandDef& def) {
    for (std::size_t i = 0; i < line.args.size() && i < def.args.size(); ++i) {
        switch (def.args[i]) {
            case app::Arg::Number:
            case app::Arg::NonNegative:
            case app::Arg::Float:
                line.number(i);
                break;
            case app::Arg::Count:
            case app::Arg::Index:
            case app::Arg::Integer:
                line.integer(i);
                break;
            case app::Arg::Word:
            case app::Arg::Rest:
                line.text(i);
                break;
            case app::Arg::OnOff:
                line.on(i);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<app::CommandDef>& commands = programCommands();
    std::vector<app::ScriptLine> lines;
    try {
        lines = app::parseScript(text, commands);
    } catch (const app::ScriptError&) {
        return 0;
    }
    for (const app::ScriptLine& line : lines) takeArguments(line, *app::findCommand(commands, line.command));
    return 0;
}
