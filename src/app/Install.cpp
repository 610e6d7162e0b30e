#include "app/Install.h"

#include <charconv>
#include <string>

#include "app/Driver.h"
#include "app/EditorCommands.h"
#include "app/GameCommands.h"
#include "app/Registry.h"
#include "app/ServiceCommands.h"
#include "board/LoadData.h"
#include "board/rules/Levels.h"
#include "profile/ControlPlayerUser.h"
#include "services/LocalPushManager.h"
#include "services/LocalServices.h"
#include "services/PlayFabsManager.h"
#include "shell/FirstScene.h"
#include "shell/HomeScene.h"
#include "shell/QuitGame.h"
#include "shell/UICanvas.h"
#include "shell/kit/FPSDisplay.h"
#include "shell/kit/PicnhToZoom.h"

namespace app {

namespace {

// A level number of the command line: 1 to rules::kLevelCount, or 0 for anything else.
int ParseLevel(const std::string& text) {
    int level = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    const bool whole = ec == std::errc() && end == text.data() + text.size();
    return whole && level >= 1 && level <= rules::kLevelCount ? level : 0;
}

}  // namespace

void install(Registry& registry) {
    installFirstScene(registry);
    installHomeScene(registry);
}

void installFirstScene(Registry& registry) {
    registry.addScene(FirstScene::kName, FirstScene::build);
    registry.startWith(FirstScene::kName);
    const auto save = [] {
        if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->SaveData();
    };
    registry.onPause(save);
    registry.onResume(save);
    // The reminders go out when the game leaves and are cancelled when it comes back.
    registry.onPause([] { LocalPushManager::Instance()->OnApplicationPause(true); });
    registry.onResume([] { LocalPushManager::Instance()->OnApplicationPause(false); });
    registry.onQuit(save);
    registry.onStart([](Driver& driver) {
        LocalServices::folder = driver.options().dataDir;
        // The cloud gateway takes the profile's saves from the start, so none made after a login is missed.
        PlayFabsManager::Instance();
        // The developer's frame-time counter and zoom are on every screen, from the loading page on.
        if (driver.options().dev) {
            FPSDisplay::Show();
            PicnhToZoom::ZoomEveryScreen();
        }
    });
}

void installHomeScene(Registry& registry) {
    registry.addScene(HomeScene::kName, HomeScene::build);
    const std::string levels = "1 to " + std::to_string(rules::kLevelCount);
    registry.addOption(
        {"--level", "N", "open level N on the play screen once start-up is over (" + levels + ")",
         [levels](const std::string& v) {
             return ParseLevel(v) != 0 ? std::string() : "'" + v + "' is not a level number from " + levels;
         }});
    registry.onStart([](Driver& driver) {
        LoadData::developerKeys = driver.options().dev;
        const auto& extra = driver.options().extra;
        const auto level = extra.find("--level");
        UICanvas::pendingLevel = level == extra.end() ? 0 : ParseLevel(level->second);
        // The quit confirmation quits as closing the window does: the quit save runs. Only the run whose
        // engine is current is quit (a hook outliving its run does nothing).
        QuitGame::quitApplication = [&driver, engine = &driver.engine()] {
            if (eng::Engine::instance() == engine) driver.quit();
        };
    });
    addGameCommands(registry);
    addGameDumpMembers(registry);
    addServiceCommands(registry);
    addEditorCommands(registry);
}

}  // namespace app
