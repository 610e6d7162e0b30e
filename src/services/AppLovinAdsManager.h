#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Scheduler.h"
#include "platform/scene/Instance.h"

namespace eng {
class AdService;
struct AdError;
}  // namespace eng

// The game's one gateway to the advertising service. It starts the service when it is created, keeps one
// interstitial and one rewarded advertisement loaded (a failed load is tried again after 2, 4, 8, 16, 32, 64
// and then 64 s of game time), spaces interstitials at least 180 s of game time apart and shows or hides the
// banner at the bottom of the screen. The keys and ad units are the services file's.
//
// A service may tell a notification twice, or late: a rewarded show pays at most once, an interstitial's
// close runs once, a close of a unit the service still shows is an old one told again and changes nothing,
// and a load failure told while its retry waits counts once.
class AppLovinAdsManager : public eng::SceneSingleton<AppLovinAdsManager> {
public:
    std::string MaxSDKkey;
    std::string interstitialAdUnitid;
    std::string bannerAdUnitId;
    std::string rewardedAdUnitid;

    // The spacing of interstitials, and when (game time) the last one was shown: the first of a run can come
    // once the clock reaches 170 s.
    inline static float _timeDelayShowinterstitial = 180.0f;
    inline static float _lastTimeShowInterstitial = -10.0f;

    std::function<void()> OnReceiveReward;  // of the rewarded show on screen, until it pays or ends
    std::function<void()> _onClose;         // of the interstitial on screen, until it ends
    int retryAttempt = 0;                   // failed interstitial loads in a row
    int retryRewardedAttempt = 0;           // failed rewarded loads in a row

    // Whether the spacing allows an interstitial now.
    bool enoughTimeDelay() const;
    // Shows an interstitial when the spacing allows it, isShow is set and one is ready; answers whether one
    // was shown. onClose runs when the shown one closes or fails to display, and at once when the spacing
    // allowed a show but none was ready; never when the spacing or isShow refused.
    bool ShowInterstitial(const std::function<void()>& onClose, bool isShow);
    void ShowBanner();
    void HideBanner();
    // Shows a rewarded advertisement. OnReceive runs when its reward is earned; OnNotLoad runs before this
    // returns when none is ready. A rewarded advertisement that fails to display runs neither.
    void ShowRewardedAd(std::function<void()> OnReceive, std::function<void()> OnNotLoad);
    bool isRewardedAdReady() const;

    void LoadInterstitial();
    void LoadRewardedAd();

    // The dump's "ads": the service's state of each unit, the banner, the last show and its outcome, the
    // retry counts and the next retries.
    nlohmann::ordered_json DumpState() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    static float Clock();
    eng::AdService* Service() const;
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void RetryLater(bool rewarded);
    void Shown(const char* unit, const char* outcome);
    // Whether a close of that unit ends the show this manager asked for (not one told again).
    bool EndsTheShow(const std::string& unit, bool& showing) const;

    // The service's notifications the manager listens to, to be let go when it dies.
    std::function<void()> unsubscribe_;
    // The next load after a failure, per unit: the deferred call and the game time it is due.
    struct Retry {
        eng::Scheduler::Id call = 0;
        double due = 0;
    };
    Retry interstitialRetry_, rewardedRetry_;
    // A load asked for now replaces the retry that waited.
    static void CancelRetry(Retry& retry);
    // A show asked of the service and not ended yet (closed or failed to display).
    bool interstitialShowing_ = false, rewardedShowing_ = false;
    std::string lastShowUnit_, lastShowOutcome_;
};
