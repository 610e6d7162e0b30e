/*
 * Takes the message box through one cycle: Showmessage stores the callback, activates the node and
 * starts the fade and slide in; Yes_Click slides the body out, runs the callback, fades and
 * deactivates. OK and the back key both end in Yes_Click. A callback may call Showmessage again,
 * which clears leaving_ and so tells the closing step to stop. The back-key handler is registered
 * only while the box is enabled.
 */
#include "shell/MessageInfor.h"

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "profile/PlayerNotices.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

void MessageInfor::Showmessage(const std::string& message, std::function<void()> _OnYes) {
    OnYes = std::move(_OnYes);
    leaving_ = false;
    node()->setActive(true);
    eng::setLabelText(txtContent.get(), message);
    // A box used before may still be opaque, so the fade in starts from 0 each time.
    if (group) group->alpha = 0;
    Fade(1, kFadeInSeconds);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
}

void MessageInfor::Yes_Click() {
    if (leaving_) return;
    leaving_ = true;
    PanelPress::Click();
    eng::Node* body = tranAnim.get();
    const auto gone = [this] {
        // OnYes is emptied before the call, so a callback that Showmessage stores during it is
        // kept for the next OK.
        if (OnYes) std::exchange(OnYes, {})();
        // An OnYes that showed the next message keeps the box up for it.
        if (!leaving_) return;
        Fade(0, kFadeOutSeconds, [this] { node()->setActive(false); });
    };
    if (body)
        GameUtils::MoveOutPopup(*body, gone, GameUtils::kOutSeconds);
    else
        gone();
}

void MessageInfor::Fade(float to, double seconds, std::function<void()> onDone) {
    const auto& tweens = eng::Engine::current().tweens;
    // With no group or no tweens the alpha jumps to its target, and onDone still runs, so closing
    // still hides the box.
    if (!group || !tweens) {
        if (group) group->alpha = to;
        if (onDone) onDone();
        return;
    }
    eng::OpacityGroup* g = group;
    // An earlier fade on this group is ended first, or a fade out and a fade in would both drive
    // the alpha.
    tweens->kill(g);
    auto fade = tweens->fade(
        g, node()->watch(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, seconds);
    if (onDone) fade.onComplete(std::move(onDone));
}

std::string MessageInfor::ContentText() const {
    eng::Node* n = txtContent.get();
    auto* label = n ? n->get<eng::Label>() : nullptr;
    return label ? label->text : std::string();
}

void MessageInfor::onEnable() {
    back_ = PanelChain::OnBackClick.add([this, life = node()->watch()] {
        if (!eng::expired(life)) Yes_Click();
    });
    PanelChain::RegisterPanelState(*node(), "MessageInfor", [this] {
        return nlohmann::ordered_json{{"text", ContentText()}, {"leaving", leaving_}};
    });
}

void MessageInfor::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
    // Hidden: the player's next notice may come.
    PlayerNotices::ShowNext();
}

MessageInfor* MessageInfor::build(eng::Node& canvas) {
    using eng::Layout;
    using namespace PanelKit;
    const auto [panel, body] = Panel(canvas, "MessageInfor", {820, 520});
    auto* box = panel->add<MessageInfor>();
    box->group = panel->add<eng::OpacityGroup>();
    box->tranAnim = &body;
    box->txtContent =
        Text(body, "txtContent", Layout::stretch(60, 60, 60, 200), "", kFontSize, kDeep, true)->node();
    PillButton(body, "btnYes", Layout::at({0.5f, 1}, {320, 140}, {0, -50}), "", "OK", true,
               [box] { box->Yes_Click(); });
    return box;
}
