#pragma once
#include <functional>

#include "platform/scene/Instance.h"

// The game's gateway to the advertising service. Until the service is wired no advertisement is ever due
// or ready: the calls do what an empty service would and write the log.
class AppLovinAdsManager : public eng::SceneSingleton<AppLovinAdsManager> {
public:
    // Whether an interstitial may be shown now; never, until the service exists.
    bool enoughTimeDelay() const { return false; }
    // Answers whether an interstitial was shown. With isShow, none being ready, onClose runs at once.
    bool ShowInterstitial(const std::function<void()>& onClose, bool isShow);
    void ShowBanner();
    void HideBanner();
};
