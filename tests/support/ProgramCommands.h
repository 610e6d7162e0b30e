#pragma once
// The program's script commands, the application's and the game's, as the program reads a script with them.
#include <vector>

#include "app/Commands.h"
#include "app/Install.h"
#include "app/Registry.h"

namespace test {

inline const std::vector<app::CommandDef>& programCommands() {
    static const std::vector<app::CommandDef> commands = [] {
        app::Registry registry;
        app::install(registry);
        return app::allCommands(registry);
    }();
    return commands;
}

}  // namespace test
