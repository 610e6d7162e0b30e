#pragma once
#include <functional>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The coin-shortage notice "NotEnoughCoin": a payment the balance did not cover (nothing was paid, and
// nothing is tried again); it only has to be closed. The opener's close callback runs once, after the body
// has slid away.
class NotEnoughCoin : public eng::Behaviour {
public:
    eng::NodeRef rootAnim;  // the body
    std::function<void()> OnClose;

    // Opens the notice; _onClose (may be empty) runs when it closes.
    void ShowMessage(std::function<void()> _onClose);
    // The button and the back key.
    void OnCloseClick();

    // The panel, hidden, on the canvas.
    static NotEnoughCoin* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ActionEvent::Handle back_ = 0;
    bool leaving_ = false;
};
