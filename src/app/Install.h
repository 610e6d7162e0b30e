#pragma once

namespace app {

class Registry;

// Everything the game plugs into the application. The program and the in-process test harness both
// start from it, so the tests run what the player runs.
void install(Registry& registry);

// The first scene ("Loading"), which the run starts with, and the profile saved whenever the application
// leaves for the background, comes back, or quits.
void installFirstScene(Registry& registry);

// The scene "Home", the --level option and the game's script commands and dump members.
void installHomeScene(Registry& registry);

}  // namespace app
