#include "app/App.h"
#include "app/Install.h"
#include "app/Registry.h"

int main(int argc, char** argv) {
    app::Registry registry;
    app::install(registry);
    return app::runApp(argc, argv, registry);
}
