#pragma once
#include "platform/scene/Node.h"

namespace app {
class Registry;
}

// The scene "Home": the main canvas with the home page and the play screen's controls, the level-end and
// message stand-ins, and the play object with the game controller, its cameras, board and tank.
namespace HomeScene {

inline constexpr const char* kName = "Home";

void build(eng::Node& scene);

// Registers the scene, the --level option, the tapcard command and the dump members of the home page,
// the play screen and the profile.
void install(app::Registry& registry);

}  // namespace HomeScene
