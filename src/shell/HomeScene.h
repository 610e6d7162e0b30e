#pragma once
#include "platform/scene/Node.h"

// The scene "Home": the main canvas with the home page and the play screen's controls, the level-end and
// message stand-ins, and the play object with the game controller, its cameras, board and tank.
namespace HomeScene {

inline constexpr const char* kName = "Home";

void build(eng::Node& scene);

}  // namespace HomeScene
