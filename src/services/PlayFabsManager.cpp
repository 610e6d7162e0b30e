#include "services/PlayFabsManager.h"

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "services/FaceBookScripts.h"

void PlayFabsManager::LoginWithFacebook() {
    eng::Log& log = eng::Engine::current().log;
    FaceBookScripts* fb = FaceBookScripts::Instance();
    // Every way out raises the failure: a login that never ends would leave the loading overlay up.
    if (!fb->IsInitialized())
        log.warning("PlayFabsManager: the social service is not initialised, no cloud login");
    else if (!fb->HasAccessToken())
        log.warning("PlayFabsManager: no access token, no cloud login");
    else
        log.warning("PlayFabsManager: no cloud player service on this device, the cloud login fails");
    isLogin = false;
    eng::after(kAnswerSeconds, [] { GameEvent::Instance()->LoginPlayfabsFailed.raise(); }, {node()->watch()});
}

eng::Json PlayFabsManager::DumpState() {
    return nullptr;
}
