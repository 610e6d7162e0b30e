#pragma once
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The toast: a short line that rises into view at the bottom of the screen and leaves on its own. Each
// toast leaves 4 s after it was asked for; a second one within those 4 s only changes the text, so the
// first one's leaving still comes on time.
class ToastGame : public eng::Behaviour {
public:
    static constexpr double kMoveSeconds = 0.3;
    static constexpr double kShownSeconds = 4;
    static constexpr float kShownY = 0;
    static constexpr float kGoneY = 150;

    eng::NodeRef toast;       // the body that moves
    eng::NodeRef txtMessage;  // its text

    void ShowToast(const std::string& mess);

    // The toast "ToastGame", hidden, on the canvas.
    static ToastGame* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;
};
