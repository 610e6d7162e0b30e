#pragma once

namespace app {

class Registry;

// The level editor: its scene, the --editor option (the run starts in the editor once start-up is over), the
// home page's way into it in a developer's run (--dev), and its state in the dump ("editor").
void addEditorCommands(Registry& registry);

}  // namespace app
