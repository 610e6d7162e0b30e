#pragma once

namespace app {

class Registry;

// The game's script commands: tapcard.
void addGameCommands(Registry& registry);

// The dump members of the home page, the play screen, the profile, the game controller and analytics.
void addGameDumpMembers(Registry& registry);

}  // namespace app
