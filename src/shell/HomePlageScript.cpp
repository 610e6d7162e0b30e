/*
 * Runs the home page: switches between its two tabs, keeps the coin label current, and clears the
 * page while the lucky wheel is open. Play is a child of the page and not of the home tab, so each
 * method that shows or hides content must set it as well. Callbacks given to the hub, the wheel
 * and the video hold a watch on the node and do nothing once it has expired.
 */
#include "shell/HomePlageScript.h"

#include <string>

#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "shell/ButtonSwitch.h"
#include "shell/UICanvas.h"
#include "shell/kit/PanelPress.h"

namespace {

using PanelPress::Click;

}  // namespace

void HomePlageScript::start() {
    SetActiveButton(kHomeTab);
    UpdateCoin();
    // The hub outlives the page: the handlers check that the page still exists.
    auto update = [this, life = node()->watch()] {
        if (!eng::expired(life)) UpdateCoin();
    };
    GameEvent* hub = GameEvent::Instance();
    hub->UpdateUICurrency.add(update);
    hub->ReloadAllUI.add(update);
}

// btnID is an index into btnButtonFunctions, so the tab constants must match the order in which
// the page's builder fills the list.
void HomePlageScript::SetActiveButton(int btnID) {
    for (std::size_t i = 0; i < btnButtonFunctions.size(); ++i) {
        eng::Node* n = btnButtonFunctions[i].get();
        auto* button = n ? n->get<ButtonSwitch>() : nullptr;
        if (!button) continue;
        if (static_cast<int>(i) == btnID) {
            button->OnActive();
        } else {
            button->OnInactive();
        }
    }
}

void HomePlageScript::UpdateCoin() {
    if (!ControlPlayerUser::Instance) return;
    eng::setLabelText(txtCoin.get(), std::to_string(ControlPlayerUser::Instance->player.coint));
}

void HomePlageScript::ShowTab(const eng::NodeRef& tab, int btnID) {
    Click();
    // Tabs are told apart by address: pass the member itself, as a copy of the reference would
    // match neither panel and hide both.
    for (const eng::NodeRef* panel : {&homeUI, &InvenUI}) panel->setActive(panel == &tab);
    btnPlay.setActive(&tab == &homeUI);
    SetActiveButton(btnID);
}

void HomePlageScript::ShowContent(bool shown) {
    rootParrent.setActive(shown);
    eng::Node* home = homeUI.get();
    // Hiding rootParrent leaves the home tab's own flag as it was, so that flag still tells which
    // tab is open: Play comes back over the home tab and stays hidden over the inventory.
    btnPlay.setActive(shown && home && home->activeSelf());
}

void HomePlageScript::OnHomeClick() {
    ShowTab(homeUI, kHomeTab);
}

void HomePlageScript::OnInventoryClick() {
    ShowTab(InvenUI, kInventoryTab);
}

void HomePlageScript::OnSpinClick() {
    Click();
    // Checked before the content is hidden, because only the wheel's callback brings it back.
    if (!UICanvas::Instance) return;
    ShowContent(false);
    UICanvas::Instance->OnLuckyWheelClick([this, life = node()->watch()] {
        if (!eng::expired(life)) CloseSpin();
    });
}

void HomePlageScript::CloseSpin() {
    ShowContent(true);
    UpdateCoin();
}

void HomePlageScript::OnWatchAdsClick() {
    if (!UICanvas::Instance) return;
    // Hidden before the video is requested, so a second tap cannot request another.
    objAds.setActive(false);
    auto life = node()->watch();
    UICanvas::Instance->WatchVideo(
        [this, life] {
            if (!eng::expired(life)) UpdateCoin();
        },
        [this, life] {
            if (!eng::expired(life)) OnFailedWatchAds();
        });
}

void HomePlageScript::OnFailedWatchAds() {
    eng::after(kAdRetryDelay,
               [this] {
                   // The button returns after the delay even when there is no canvas to show the
                   // message.
                   objAds.setActive(true);
                   if (UICanvas::Instance)
                       UICanvas::Instance->ShowMessage(
                           MultiLang::GetString("PU_Ad_is_not_Available", "Ads is not available yet!"), {});
               },
               {node()->watch()});
}
