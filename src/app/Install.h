#pragma once

namespace app {

class Registry;

// Everything the game plugs into the application. The program and the in-process test harness both
// start from it, so the tests run what the player runs.
void install(Registry& registry);

}  // namespace app
