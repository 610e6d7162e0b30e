#include "shell/GameCanvas.h"

#include <algorithm>
#include <string>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/LuckyWheel.h"
#include "services/PlayFabsManager.h"
#include "shell/UICanvas.h"
#include "shell/kit/AudioManager.h"
#include "shell/kit/ShakeEffect.h"

void GameCanvas::start() {
    // A remembered social login renews the cloud login quietly, without loading the cloud profile.
    PlayFabsManager::Instance()->LoginWithFacebookNoUpdate();
    if (AudioManager::Instance) AudioManager::Instance->PlayMenuSoundStopMusic();
    // The hub outlives the home screen: the handler checks that the screen still exists.
    GameEvent::Instance()->ClickClaimReward.add([this, life = node()->watch()] {
        if (!eng::expired(life)) CheckHaveGiftNotReceive();
    });
    // The first enable can come while the page is being built, before the gift button is wired.
    CheckHaveGiftNotReceive();
}

void GameCanvas::onEnable() {
    CheckHaveGiftNotReceive();
}

void GameCanvas::update(float dt) {
    if (ControlPlayerUser::Instance) {
        float& rest = ControlPlayerUser::Instance->player.timeCountDownLuckywheel;
        const bool counting = rest > 0;
        if (counting) {
            // A rest longer than a spin gives (a damaged or edited profile) counts down from the wheel's.
            rest = std::min(rest, LuckyWheel::kRestSeconds) - dt;
        } else {
            rest = 0;
        }
        eng::setLabelText(txtTime.get(), counting ? LuckyWheel::CountdownText(rest) : std::string());
        objTime.setActive(counting);
        iConred.setActive(!counting);
    }
    if (++ci % kGiftCheckFrames == 0) {
        ci = 1;
        CheckHaveGiftNotReceive();
    }
}

void GameCanvas::CheckHaveGiftNotReceive() {
    if (!efectDaily) return;
    if (UICanvas::IsDailyRewardDue()) {
        efectDaily->StartAnimation();
    } else {
        efectDaily->StopAnimation();
    }
}

void GameCanvas::OnShowPlayerInfor() {
    if (UICanvas::Instance) UICanvas::Instance->ShowInforPlayer();
}
