#pragma once
#include <functional>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The booster offer "UIShuffle": a booster the player has none of (1 hint, 2 undo, 3 shuffle), its name and
// icon, and one use of it for a rewarded advertisement, three times a booster and game. The opener's answer
// runs exactly once per opening, after the body has slid away: 0 when the advertisement was chosen, -1 when
// the offer was closed. The opener shows the advertisement and gives the use.
class UIShuffle : public eng::Behaviour {
public:
    static constexpr int kWatchAds = 3;  // advertisements a booster offers in one game

    eng::NodeRef tranAnim;                  // the body
    eng::NodeRef txtTitle;                  // the booster's name
    std::vector<eng::NodeRef> listimgItem;  // every image shows the booster's icon
    eng::NodeRef btnAds;
    int buytype = 0;
    int packBuy = -1;
    std::function<void(int)> OnBuyPackID;

    // Opens the offer; OnClose is not used (the answer tells the opener it closed).
    void ShowUIBuyItem(int BuyID, std::function<void(int)> _onBuyPackID, std::function<void()> OnClose,
                       int numberWatchAds);
    // The advertisement button's choice (0).
    void OnBuyPackIDClick(int choice);
    // The close button and the back key: the answer -1.
    void OnCloseClick();

    // The panel, hidden, on the canvas.
    static UIShuffle* build(eng::Node& canvas);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Slides the body out, then answers the opener with packBuy and hides the panel.
    void Leave();

    eng::ActionEvent::Handle back_ = 0;
    bool leaving_ = false;
};
