#include "services/OnlineServices.h"

#include "platform/scene/Node.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"
#include "services/FaceBookScripts.h"
#include "services/FacebookManager.h"
#include "services/LocalPushManager.h"

void StartOnlineServices(eng::Node& scene) {
    if (!Analytics::Instance) scene.createChild("Analytics")->add<Analytics>();
    AppLovinAdsManager::Instance();
    LocalPushManager::Instance();
    // The social login starts its service at once; the login component for controls lives beside it.
    eng::Node& social = *FaceBookScripts::Instance()->node();
    if (!social.get<FacebookManager>()) social.add<FacebookManager>();
}
