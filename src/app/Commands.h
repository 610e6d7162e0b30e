#pragma once
#include <vector>

#include "app/Script.h"

namespace app {

// The script commands of the application itself (wait, click, dump, ...); the game adds its own through
// the registry.
std::vector<CommandDef> builtinCommands();

class Registry;
// The application's commands, then the game's; a name registered twice is a logic error.
std::vector<CommandDef> allCommands(const Registry& registry);

}  // namespace app
