#pragma once
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The booster offer "UIShuffle": a booster the player has none of, one use for a rewarded advertisement.
class UIShuffle : public eng::Behaviour {
public:
    eng::NodeRef tranAnim;  // the body
    int buytype = 0;
    int packBuy = -1;
    std::function<void(int)> OnBuyPackID;

    // Opens the offer; _onBuyPackID runs once when it closes: 0 for the advertisement, -1 closed.
    void ShowUIBuyItem(int BuyID, std::function<void(int)> _onBuyPackID, std::function<void()> OnClose,
                       int numberWatchAds);

    // The panel, hidden, on the canvas.
    static UIShuffle* build(eng::Node& canvas);
};
