#include "app/Install.h"

#include "shell/FirstScene.h"
#include "shell/HomeScene.h"

namespace app {

void install(Registry& registry) {
    FirstScene::install(registry);
    HomeScene::install(registry);
}

}  // namespace app
