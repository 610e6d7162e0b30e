#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/Behaviour.h"

namespace eng {
class Label;
}

namespace app {

class Registry;

// A small screen that shows the engine at work until the game's own screens exist: a background, an emoji
// sprite, a label and a button that spins the sprite with a tween. Its state is in the dump under its name.
class DemoScreen : public eng::Behaviour {
public:
    static constexpr const char* kScene = "Demo";
    static constexpr const char* kEmoji = "\xF0\x9F\x90\xA6";  // a bird, for the lark

    // The button's action: one more spin of the bird, told on the label.
    void spin();
    int spins() const { return spins_; }
    nlohmann::ordered_json state() const;

    static void build(eng::Node& scene);

private:
    int spins_ = 0;
};

// Plugs the demonstration in: its scene first, the screen "demo" and no panel in the dump.
void installDemo(Registry& registry);

}  // namespace app
