/*
 * Shows a short message on a body that slides within a bottom strip. ShowToast activates the
 * strip, sets the text, starts the move in and sets a timer; the timer starts the move out, and
 * the end of that move deactivates the strip. The strip's state entry exists only while it is
 * enabled.
 */
#include "shell/ToastGame.h"

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "shell/UICanvas.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"

void ToastGame::ShowToast(const std::string& mess) {
    node()->setActive(true);
    eng::Node* body = toast.get();
    if (!body) return;
    const auto& tweens = eng::Engine::current().tweens;
    // Ends a move still running on the body, so that the old and new moves don't both drive its y.
    if (tweens) tweens->kill(body);
    eng::setLabelText(txtMessage.get(), mess);
    if (tweens) tweens->moveLocalY(*body, kShownY, kMoveSeconds);
    // Earlier timers are not cancelled: with toasts at 0 s and 3 s, the body starts leaving at 4
    // s, so the second text stays about 1 s.
    eng::after(kShownSeconds,
               [this] {
                   eng::Node* b = toast.get();
                   const auto& t = eng::Engine::current().tweens;
                   // With no body or no tweens there is no slide to wait for, so the strip hides
                   // at once.
                   if (!b || !t) return node()->setActive(false);
                   // Hiding waits for the slide to end, about 4.3 s after the request.
                   t->moveLocalY(*b, kGoneY, kMoveSeconds).onComplete([this] { node()->setActive(false); });
               },
               {node()->watch()});
}

void ToastGame::onEnable() {
    PanelChain::RegisterPanelState(*node(), "ToastGame", [this] {
        eng::Node* n = txtMessage.get();
        auto* label = n ? n->get<eng::Label>() : nullptr;
        return nlohmann::ordered_json{{"text", label ? label->text : std::string()}};
    });
}

void ToastGame::onDisable() {
    PanelChain::RemovePanelState(*node());
}

ToastGame* ToastGame::build(eng::Node& canvas) {
    using eng::Layout;
    // A strip along the bottom that lets taps through to what lies beneath; the body rises in it.
    eng::Node* strip = eng::ui::element(canvas, "ToastGame", Layout::bottom(260));
    strip->add<eng::OpacityGroup>()->taps = eng::TapMode::PassThrough;
    auto* t = strip->add<ToastGame>();
    // Hidden before its body is made, so that the body is painted when the first toast shows.
    strip->setActive(false);
    // The radius of 70 is half the height of 140, which gives the plate round ends.
    eng::Image* body =
        PanelKit::Plate(*strip, "Body", Layout::centred({940, 140}), eng::Color::rgba255(34, 24, 70, 235),
                        eng::Color::rgba255(22, 15, 48, 245), Look::kGold, 70);
    // Starts at the gone position, so the first toast has a distance to travel, from 150 to 0.
    body->node()->setLocalPosition({0, kGoneY, 0});
    t->toast = body->node();
    eng::Label* text = PanelKit::Text(*body->node(), "txtMessage", Layout::stretch(40, 10, 40, 10), "", 46,
                                      Look::kInk, true);
    t->txtMessage = text->node();
    return t;
}
