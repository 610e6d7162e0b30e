#pragma once

namespace app {

class Registry;

// The program: reads the command line, then runs a script headless or the game in a window. Answers the
// process's exit code: 0, 1 when the run failed (a bad script line, a start-up failure), 2 for a misused
// command line. Every failure is one line on stderr.
int runApp(int argc, char** argv, const Registry& registry);

}  // namespace app
