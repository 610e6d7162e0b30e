/*
 * Runs the pause panel over a level. Enabling it puts its handler in the back chain, refreshes the
 * sound rows and moves the body in; disabling it takes the handler out. The ways out hide the node
 * without a slide and then hand over to the board or the canvas. The mute buttons change the
 * shared settings first and the icon after that.
 */
#include "shell/GamePause.h"

#include "board/LoadData.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "profile/PlayerUser.h"
#include "shell/UICanvas.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/GameUtils.h"
#include "shell/kit/PanelChain.h"
#include "shell/kit/PanelKit.h"
#include "shell/kit/PanelPress.h"

namespace {

using eng::Layout;
using namespace PanelKit;
using PanelPress::Click;
using PanelPress::On;

}  // namespace

void GamePause::onEnable() {
    // The handle must be kept: a handler left in the chain would answer the back key from a hidden
    // panel.
    back_ = PanelChain::OnBackClick.add(On(*this, &GamePause::OnCloseClick));
    InitValue();
    if (eng::Node* body = tranAnim.get()) GameUtils::MoveInPopup(*body);
    PanelChain::RegisterPanelState(*node(), "GamePause");
}

void GamePause::onDisable() {
    PanelChain::OnBackClick.remove(back_);
    PanelChain::RemovePanelState(*node());
}

void GamePause::Hide() {
    node()->setActive(false);
}

void GamePause::OnMuteFxClick() {
    PlayerSetting* s = Settings();
    if (!s) return;
    s->isMuteFx = !s->isMuteFx;
    SetFxIcon();
}

void GamePause::OnMuteMusicClick() {
    eng::log().info("mte mssic");
    PlayerSetting* s = Settings();
    if (!s) return;
    s->isMuteSound = !s->isMuteSound;
    SetMusicIcon();
    // Called after the flag has changed, so the audio side finds the new value.
    if (AudioManager::Instance) AudioManager::Instance->OnPlayMusic();
}

void GamePause::OnCloseClick() {
    Click();
    Hide();
    // Only this way out clears the pause flag here; Replay hands over to ReplayGame and Home to
    // the canvas.
    if (LoadData::Instance) LoadData::Instance->isPauseRuntime = false;
}

void GamePause::OnReplayClick() {
    Click();
    Hide();
    if (LoadData::Instance) LoadData::Instance->ReplayGame();
}

void GamePause::OnHomeClick() {
    Hide();
    if (uiCanvas) uiCanvas->GoToHome();
}

GamePause* GamePause::build(eng::Node& canvas, UICanvas& ui) {
    const auto [panel, body] = Panel(canvas, "GamePause", {860, 1200});
    auto* p = panel->add<GamePause>();
    // Set before any click can come, since Home does nothing but hide the panel without it.
    p->uiCanvas = &ui;
    p->tranAnim = &body;
    Headline(body, "GP_Paused", "Paused", 84);
    BuildSoundRows(body, 200, *p, On(*p, &GamePause::OnMuteFxClick), On(*p, &GamePause::OnMuteMusicClick));
    PillButton(body, "btnClose", Layout::at({0.5f, 0}, {580, 140}, {0, 600}), "GP_Continue", "Continue", true,
               On(*p, &GamePause::OnCloseClick));
    PillButton(body, "btnReplay", Layout::at({0.5f, 0}, {580, 140}, {0, 770}), "G_Replay", "Replay", false,
               On(*p, &GamePause::OnReplayClick));
    PillButton(body, "btnHome", Layout::at({0.5f, 0}, {580, 140}, {0, 940}), "G_Home", "Home", false,
               On(*p, &GamePause::OnHomeClick));
    return p;
}
