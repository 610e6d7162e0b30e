#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

namespace eng {
class Label;
}

namespace app {

class Registry;

// A small engine screen the application tests run on, apart from the game: a background, an emoji
// sprite, a label and a button that spins the sprite with a tween. Its state is in the dump under its name.
class DemoScreen : public eng::Behaviour {
public:
    static constexpr const char* kScene = "Demo";
    static constexpr const char* kEmoji = "\xF0\x9F\x90\xA6";  // a bird, for the lark

    static constexpr double kSpinSeconds = 1.0;

    // The button's action: the bird turns once round and bounces; the label counts the spins. A press
    // during a spin finishes it at once and starts the next.
    void spin();
    int spins() const { return spins_; }
    // {"spins", "emoji": {"rotation", "scale", "tweening"}}
    nlohmann::ordered_json state() const;

    static void build(eng::Node& scene);

private:
    eng::NodeRef bird_, caption_;
    int spins_ = 0;
};

// Plugs the demonstration in: its scene first, the screen "demo" and no panel in the dump.
void installDemo(Registry& registry);

}  // namespace app
