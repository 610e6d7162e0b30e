#pragma once
#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"

namespace eng {

// Why a load or a show failed, as the service tells it.
struct AdError {
    int code = 0;
    std::string message;
};

// Where an advertisement unit stands.
enum class AdUnitState {
    Idle,     // nothing loaded, no load asked for (or the last advertisement was used)
    Loading,  // a load is on its way
    Loaded,   // ready to show
    Failed,   // the last load failed
    Showing,  // on screen
};
const char* toString(AdUnitState state);

enum class BannerPosition { BottomCenter, TopCenter };

// An advertising mediation service: interstitial and rewarded units that load and show, and a banner.
// Units are named by their identifiers. Every notification is delivered on the main loop, in a frame after
// the call that caused it, never from another thread and never inside the call itself, so handlers may run
// game code and call the service again.
class AdService {
public:
    virtual ~AdService() = default;

    // Starts the service with its SDK key; onInitialised follows once it is up. Nothing loads before that.
    virtual void initialise(const std::string& sdkKey) = 0;
    virtual bool isInitialised() const = 0;

    virtual void loadInterstitial(const std::string& unit) = 0;
    virtual bool isInterstitialReady(const std::string& unit) const = 0;
    virtual void showInterstitial(const std::string& unit) = 0;

    virtual void loadRewarded(const std::string& unit) = 0;
    virtual bool isRewardedReady(const std::string& unit) const = 0;
    virtual void showRewarded(const std::string& unit) = 0;

    virtual void createBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void setBannerBackground(const std::string& unit, Color color) = 0;
    virtual void showBanner(const std::string& unit) = 0;
    virtual void hideBanner(const std::string& unit) = 0;

    // What the service holds of a unit (Idle for a unit it never heard of).
    virtual AdUnitState unitState(const std::string& unit) const = 0;
    struct BannerState {
        bool created = false, loaded = false, shown = false;
    };
    virtual BannerState bannerState(const std::string& unit) const = 0;

    // Notifications. The unit is the one the notification is about.
    Callbacks<> onInitialised;
    Callbacks<const std::string&> onLoaded;
    Callbacks<const std::string&, const AdError&> onLoadFailed;
    Callbacks<const std::string&> onDisplayed;
    Callbacks<const std::string&, const AdError&> onDisplayFailed;
    Callbacks<const std::string&> onClicked;
    Callbacks<const std::string&> onHidden;  // closed by the player
    Callbacks<const std::string&> onRewardReceived;
    Callbacks<const std::string&, double> onRevenuePaid;  // in US dollars
};

}  // namespace eng
