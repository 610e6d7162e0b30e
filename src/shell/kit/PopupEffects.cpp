/*
 * Starts each effect from the callback that runs when its object is shown: the slide goes through
 * GameUtils, the fade through the shared tween manager and the timed hide through a routine.
 */
#include "shell/kit/PopupEffects.h"

#include "platform/core/Routine.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/ui/OpacityGroup.h"
#include "shell/kit/GameUtils.h"

namespace {

// A routine belongs to its behaviour: hiding the object stops it, so an early hide leaves no late one.
eng::Routine HideAfter(eng::Node& node, float seconds) {
    co_await eng::seconds(seconds);
    node.setActive(false);
}

}  // namespace

void HelpMovePopup::onEnable() {
    if (eng::Node* body = tranformMove.get()) GameUtils::MoveInPopup(*body);
}

void FadeUI::onEnable() {
    if (!canvasGroup) return;
    eng::OpacityGroup* group = canvasGroup;
    eng::TweenManager& tweens = eng::tweens();
    // The old fade goes first; left running, it would keep writing alpha over the 0 set here.
    tweens.kill(group);
    group->alpha = 0;
    tweens.fade(
        group, group->node()->watch(), [group] { return group->alpha; },
        [group](float a) { group->alpha = a; }, 1, kSeconds);
}

void FadeUI::onDisable() {
    if (!canvasGroup) return;
    eng::tweens().kill(canvasGroup);
    canvasGroup->alpha = 0;
}

void SetInactiveAftersecone::onEnable() {
    startRoutine(HideAfter(*node(), timeInactive));
}
