#pragma once
#include "platform/scene/Node.h"

// The first scene: the long-lived managers, in the order their start-ups need (sound and resources
// before the profile owner), the start-up flow, and the loading screen it shows for at least five seconds.
namespace FirstScene {

inline constexpr const char* kName = "Loading";

void build(eng::Node& scene);

}  // namespace FirstScene
