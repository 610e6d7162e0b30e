/*
 * Ties the level editor to a run. Registration must precede the driver's construction, which loads
 * the start scenes and then runs the start hook with that driver's options.
 */
#include "app/EditorCommands.h"

#include <functional>

#include "app/Driver.h"
#include "app/Registry.h"
#include "editor/CreateMapManager.h"
#include "editor/EditorScene.h"
#include "shell/HomePage.h"

namespace app {

void addEditorCommands(Registry& registry) {
    registry.addScene(EditorScene::kName, EditorScene::build);
    registry.addOption({"--editor", "", "start in the level editor once start-up is over"});
    // Both cases assign the static openEditor, so a developer's run leaves no way in for a later
    // driver of the same process.
    registry.onStart([](Driver& driver) {
        // The home page shows its way into the editor only to a developer.
        HomePage::openEditor = driver.options().dev ? std::function<void()>(EditorScene::Open) : nullptr;
        if (driver.options().extra.contains("--editor")) EditorScene::OpenWhenHomeLoads();
    });
    registry.addDumpMember("editor", [](Driver&) {
        return CreateMapManager::Instance ? CreateMapManager::Instance->DumpState()
                                          : nlohmann::ordered_json();
    });
}

}  // namespace app
