#pragma once
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The coin-shortage notice "NotEnoughCoin": a payment the balance did not cover; it only has to be closed.
class NotEnoughCoin : public eng::Behaviour {
public:
    eng::NodeRef rootAnim;  // the body
    std::function<void()> OnClose;

    // Opens the notice; _onClose runs when it closes.
    void ShowMessage(std::function<void()> _onClose);

    // The panel, hidden, on the canvas.
    static NotEnoughCoin* build(eng::Node& canvas);
};
