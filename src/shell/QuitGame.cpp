/*
 * Runs the quit confirmation panel. Showing it clears the leaving flag, activates the node and
 * slides the body in; No and the back key share one path that slides the body out, then
 * deactivates the node. The back-key handler and the state entry last only while the panel is
 * enabled.
 */
#include "shell/QuitGame.h"

#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/Look.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using PanelPress::Click;

}  // namespace

void QuitGame::ShowQuitGame() {
    leaving_ = false;
    node()->setActive(true);
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
}

void QuitGame::OnQUitClick() {
    Click();
    // An empty function would throw when called, hence the test.
    if (quitApplication)
        quitApplication();
    else
        eng::log().info("QuitGame: nothing to quit");
}

void QuitGame::OnNoClick() {
    if (leaving_) return;
    // Set before the slide starts, so a second No or back press returns early; only the next
    // ShowQuitGame clears it.
    leaving_ = true;
    Click();
    if (eng::Node* body = tranAnim.get())
        GameUtils::MoveOutPopup(
            *body, [this] { node()->setActive(false); }, GameUtils::kOutSeconds);
    else
        node()->setActive(false);
}

void QuitGame::OnBackKey() {
    OnNoClick();
}

void QuitGame::onEnable() {
    back_ = PanelChain::OnBackClick.add([this, life = node()->watch()] {
        // The handler captures this, so the watch is checked before the panel is touched.
        if (!eng::expired(life)) OnBackKey();
    });
    PanelChain::RegisterPanelState(*node(), "QuitGame", [this] {
        return nlohmann::ordered_json{{"leaving", leaving_}};
    });
}

void QuitGame::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

QuitGame* QuitGame::build(eng::Node& canvas) {
    using eng::Layout;
    using namespace PanelKit;
    const auto [panel, body] = Panel(canvas, "QuitGame", {820, 560});
    auto* quit = panel->add<QuitGame>();
    quit->tranAnim = &body;
    Headline(body, "QG_Title", "Quit the game?", 72);  // a question, longer than a word
    Look::Localised(body, "txtContent", Layout::stretch(60, 170, 60, 220), "QG_Message",
                    "Your progress is saved. See you soon!", 48, kDeep);
    // Centres at -185 and 185 with width 330 leave a gap of 40 between the buttons, from -20 to
    // 20.
    PillButton(body, "btnNo", Layout::at({0.5f, 1}, {330, 140}, {-185, -50}), "QG_No", "No", true,
               [quit] { quit->OnNoClick(); });
    PillButton(body, "btnQuit", Layout::at({0.5f, 1}, {330, 140}, {185, -50}), "QG_Quit", "Quit", false,
               [quit] { quit->OnQUitClick(); });
    return quit;
}
