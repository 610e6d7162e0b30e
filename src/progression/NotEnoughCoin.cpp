/*
 * Shows a notice that slides in, waits for its button or the back key, slides out and then tells
 * its opener. ShowMessage keeps the opener's callback in OnClose, and OnCloseClick starts the
 * slide-out whose end hides the panel and runs that callback. leaving_ marks the time from the
 * close press to the next opening.
 */
#include "progression/NotEnoughCoin.h"

#include <utility>

#include "platform/scene/Node.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Glyphs.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Color;
using eng::Layout;
using namespace PanelKit;
using PanelPress::On;

}  // namespace

void NotEnoughCoin::onEnable() {
    back_ = PanelChain::OnBackClick.add(On(*this, &NotEnoughCoin::OnCloseClick));
    PanelChain::RegisterPanelState(*node(), "NotEnoughCoin", [this] {
        return nlohmann::ordered_json{{"leaving", leaving_}};
    });
}

void NotEnoughCoin::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void NotEnoughCoin::ShowMessage(std::function<void()> _onClose) {
    // Opened again before the last one had closed: that opener hears it closed now, since the slide-in stops
    // the slide-out that would have told it.
    if (auto pending = std::exchange(OnClose, {})) pending();
    OnClose = std::move(_onClose);
    // Nothing else clears the flag after a close, so without this a reopened notice would ignore
    // its button and the back key.
    leaving_ = false;
    node()->setActive(true);
    if (eng::Node* body = rootAnim.get()) GameUtils::MoveInPopup(*body);
}

void NotEnoughCoin::OnCloseClick() {
    // A second press during the slide-out must not start the slide again.
    if (leaving_) return;
    leaving_ = true;
    PanelPress::Click();
    // The panel is hidden before the callback runs, so a callback that opens the notice again
    // leaves it visible. OnClose is emptied before the call, so the callback runs once and a new
    // one stored during it is kept.
    const auto done = [this] {
        node()->setActive(false);
        if (auto closed = std::exchange(OnClose, {})) closed();
    };
    GameUtils::MoveOutPopup(rootAnim, done, GameUtils::kOutSeconds);
}

NotEnoughCoin* NotEnoughCoin::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "NotEnoughCoin", {860, 820});
    auto* notice = panel->add<NotEnoughCoin>();
    notice->rootAnim = &body;
    // Inside the rim: the headline of some languages is as long as the body is wide.
    eng::place(*Headline(body, "NE_Title", "Not enough coins", 72)->node(),
               Layout::at({0.5f, 0}, {740, 110}, {0, 60}));
    Picture(body, "Icon", Layout::at({0.5f, 0}, {180, 180}, {0, 190}), Glyph::kCoin);
    Look::Localised(body, "txtMessage", Layout::at({0.5f, 0}, {740, 170}, {0, 395}), "NE_Message",
                    "Win levels, spin the wheel or watch a video to earn more", 44,
                    Color::rgba255(120, 96, 160));
    PillButton(body, "btnClose", Layout::at({0.5f, 1}, {360, 140}, {0, -50}), "", "OK", true,
               On(*notice, &NotEnoughCoin::OnCloseClick));
    return notice;
}
