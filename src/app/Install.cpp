#include "app/Install.h"

#include "app/DemoScreen.h"

namespace app {

void install(Registry& registry) {
    installDemo(registry);
}

}  // namespace app
