/*
 * Registers an empty scene as the start scene and two dump members whose answers are constant,
 * whatever the driver's state.
 */
#include "app/DemoScreen.h"

#include "app/Registry.h"

namespace app {

void installDemo(Registry& registry) {
    registry.addScene("Demo", [](eng::Node&) {});
    registry.startWith("Demo");
    registry.addDumpMember("screen", [](Driver&) { return nlohmann::ordered_json("demo"); });
    registry.addDumpMember("panels", [](Driver&) { return nlohmann::ordered_json::array(); });
}

}  // namespace app
