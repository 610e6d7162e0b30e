#pragma once

namespace app {

class Registry;

// The online services' option, script command and dump members: opening the game through a reminder, and
// what the notification, social and cloud gateways hold.
void addServiceCommands(Registry& registry);

}  // namespace app
