#include "shell/GameLoose.h"

#include "platform/scene/Node.h"
#include "shell/PanelKit.h"
#include "shell/PanelPress.h"
#include "shell/UICanvas.h"

namespace {

using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

}  // namespace

void GameLoose::onEnable() {
    UICanvas::RegisterPanelState(*node(), "GameLoose");
}

void GameLoose::onDisable() {
    UICanvas::RemovePanelState(*node());
}

void GameLoose::InitGameLoose(std::function<void()> _onReviveAds, std::function<void()> _onReviveMoney,
                              std::function<void()> _onReplay, int) {
    OnReviveAds = std::move(_onReviveAds);
    OnReviveMoney = std::move(_onReviveMoney);
    OnReplay = std::move(_onReplay);
}

void GameLoose::OnReplayClick() {
    Click();
    node()->setActive(false);
    if (OnReplay) OnReplay();
}

GameLoose* GameLoose::build(eng::Node& canvas) {
    const auto [panel, body] = Panel(canvas, "GameLoose", {860, 700});
    auto* loose = panel->add<GameLoose>();
    loose->tranAnim = &body;
    Headline(body, "GL_TankFull", "Tank full", 92);
    Picture(body, "Icon", Layout::centred({220, 220}, {0, -20}), "😵");
    PillButton(body, "btnReplay", Layout::at({0.5f, 1}, {420, 150}, {0, -60}), "G_Replay", "Replay", true,
               On(*loose, &GameLoose::OnReplayClick));
    return loose;
}
