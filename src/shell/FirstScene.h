#pragma once
#include "platform/scene/Node.h"

namespace app {
class Registry;
}

// The first scene: the long-lived managers, in the order their start-ups need (sound and resources
// before the profile owner), the start-up flow, and the loading screen it shows for at least five seconds.
namespace FirstScene {

inline constexpr const char* kName = "Loading";

void build(eng::Node& scene);

// Registers the scene, starts the run with it, and saves the profile whenever the application leaves
// for the background, comes back, or quits.
void install(app::Registry& registry);

}  // namespace FirstScene
