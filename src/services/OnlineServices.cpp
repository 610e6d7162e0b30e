#include "services/OnlineServices.h"

#include "platform/scene/Node.h"
#include "services/Analytics.h"
#include "services/AppLovinAdsManager.h"

void StartOnlineServices(eng::Node& scene) {
    if (!Analytics::Instance) scene.createChild("Analytics")->add<Analytics>();
    AppLovinAdsManager::Instance();
}
