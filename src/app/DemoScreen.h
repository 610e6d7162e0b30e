#pragma once

namespace app {

class Registry;

// A small screen that shows the engine at work until the game's own screens exist: a background, an
// emoji sprite, a label and a button that starts a tween. It starts the run and answers "demo" as the
// screen of the dump.
void installDemo(Registry& registry);

}  // namespace app
