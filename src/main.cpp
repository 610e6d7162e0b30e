#include "app/App.h"
#include "app/DemoScreen.h"
#include "app/Registry.h"

int main(int argc, char** argv) {
    app::Registry registry;
    app::installDemo(registry);
    return app::runApp(argc, argv, registry);
}
