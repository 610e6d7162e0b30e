#include "services/AppLovinAdsManager.h"

#include "platform/core/Engine.h"

namespace {
void Note(const std::string& what) {
    eng::Engine::current().log.info("AppLovinAdsManager: " + what);
}
}  // namespace

bool AppLovinAdsManager::ShowInterstitial(const std::function<void()>& onClose, bool isShow) {
    if (!isShow) return false;
    Note("no interstitial ready (no advertising service yet)");
    if (onClose) onClose();
    return false;
}

void AppLovinAdsManager::ShowBanner() {
    Note("ShowBanner (no advertising service yet)");
}

void AppLovinAdsManager::HideBanner() {
    Note("HideBanner (no advertising service yet)");
}
