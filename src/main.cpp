#include "app/App.h"
#include "app/Install.h"
#include "app/Registry.h"

int main(int argc, char** argv) {
    // The window loop outlives main in the browser, where main returns once the frames are handed to the
    // page; the driver keeps a reference to the registry, so it is not main's local.
    static app::Registry registry;
    app::install(registry);
    return app::runApp(argc, argv, registry);
}
