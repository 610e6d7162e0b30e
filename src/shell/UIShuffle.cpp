/*
 * Records which booster is asked for and hands the caller -1 within the same call; build makes the
 * panel and attaches the component.
 */
#include "shell/UIShuffle.h"

#include "platform/scene/Node.h"
#include "shell/PanelKit.h"

void UIShuffle::ShowUIBuyItem(int BuyID, std::function<void(int)> _onBuyPackID, std::function<void()>, int) {
    buytype = BuyID;
    packBuy = -1;
    if (_onBuyPackID) _onBuyPackID(packBuy);
}

UIShuffle* UIShuffle::build(eng::Node& canvas) {
    const auto [panel, body] = PanelKit::Panel(canvas, "UIShuffle", {860, 900});
    auto* offer = panel->add<UIShuffle>();
    offer->tranAnim = &body;
    return offer;
}
