/*
 * Turns a spinner without end and hides the overlay when either login event arrives. awake makes
 * the subscriptions, start launches the rotation if there is a spinner, and BuildSpinner supplies
 * the dots to any parent.
 */
#include "shell/ObLoading.h"

#include <cmath>
#include <numbers>

#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"

void ObLoading::start() {
    // Incremental loops continue from the angle reached, 180 then 360, so the spinner does not
    // snap back each second.
    if (eng::Node* spinner = objRotate.get())
        eng::tweens().rotate(*spinner, 180, 1).ease(eng::Ease::Linear).loops(-1, eng::LoopType::Incremental);
}

void ObLoading::awake() {
    // The hub outlives the overlay: the handlers check that it still exists.
    auto close = [this, life = node()->watch()] {
        if (!eng::expired(life)) CloseLoading();
    };
    GameEvent* hub = GameEvent::Instance();
    hub->LoginPlayfabsAndGetUserSuccess.add(close);
    hub->LoginPlayfabsFailed.add(close);
}

void ObLoading::CloseLoading() {
    node()->setActive(false);
}

eng::Node* ObLoading::BuildSpinner(eng::Node& parent, eng::Vec2 offset) {
    using eng::Layout;
    const eng::Color gold = eng::Color::rgba255(255, 201, 77);
    eng::Node* spin = eng::ui::element(parent, "objRotate", Layout::centred({200, 200}, offset));
    for (int i = 0; i < 8; ++i) {
        // The dots are 45 degrees apart. Canvas y grows downward, so the negated sine runs them
        // counterclockwise: dot 2, at 90 degrees, sits at (0, -80), straight up.
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
        eng::Image* dot =
            eng::ui::image(*spin, "Dot" + std::to_string(i),
                           Layout::centred({34, 34}, {80 * std::cos(a), -80 * std::sin(a)}), gold);
        dot->cornerRadius = 17;
        // Alpha climbs from 0.23 at dot 0 to 0.23 + 0.77 = 1 at dot 7.
        dot->color.a =
            0.23f + 0.11f * static_cast<float>(i);  // the spin is counterclockwise: brightest ahead
    }
    return spin;
}
