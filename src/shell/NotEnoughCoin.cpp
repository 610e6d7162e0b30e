/*
 * Builds the 820 by 620 notice panel, attaches the script to it and keeps the panel's body in
 * rootAnim.
 */
#include "shell/NotEnoughCoin.h"

#include "platform/scene/Node.h"
#include "shell/PanelKit.h"

void NotEnoughCoin::ShowMessage(std::function<void()> _onClose) {
    OnClose = std::move(_onClose);
    if (OnClose) OnClose();
}

NotEnoughCoin* NotEnoughCoin::build(eng::Node& canvas) {
    const auto [panel, body] = PanelKit::Panel(canvas, "NotEnoughCoin", {820, 620});
    auto* notice = panel->add<NotEnoughCoin>();
    notice->rootAnim = &body;
    return notice;
}
