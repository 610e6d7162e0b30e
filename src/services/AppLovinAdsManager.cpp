/*
 * Drives interstitial, rewarded and banner advertisements through the notifications of the
 * advertising service. awake subscribes and then starts the service, whose answer triggers the
 * first loads; after that, a failed load schedules a retry and the end of a show asks for the next
 * load. The show methods store the caller's callback and set a showing flag, and the handlers use
 * the two to run the callback once and to disregard repeats. The handlers hold this, so onDestroy
 * has to remove them.
 */
#include "services/AppLovinAdsManager.h"

#include <algorithm>
#include <cstdint>

#include "hub/GameEvent.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "services/AnswerOnce.h"

namespace {

constexpr int kLongestRetryPower = 6;  // 2^6 = 64 s

void HideLoading() {
    GameEvent::Instance()->ACHideLoading.raise();
}

void Run(const std::function<void()>& fn) {
    if (fn) fn();
}

// Runs fn once: it is emptied before it runs.
void RunOnce(std::function<void()>& fn) {
    // Moved to a local and emptied first, because the callback may start another show that stores
    // a new function in fn; clearing afterwards would lose it. The explicit reset is needed since
    // a moved-from std::function has no specified content.
    const std::function<void()> once = std::move(fn);
    fn = {};
    Run(once);
}

}  // namespace

float AppLovinAdsManager::Clock() {
    return static_cast<float>(eng::Engine::current().clock.time());
}

// Null when there are no services or none for advertisements.
eng::AdService* AppLovinAdsManager::Service() const {
    const eng::Services* services = eng::Engine::current().services.get();
    return services ? services->ads.get() : nullptr;
}

void AppLovinAdsManager::awake() {
    // One run of the application: the spacing starts afresh.
    _timeDelayShowinterstitial = 180.0f;
    _lastTimeShowInterstitial = -10.0f;
    eng::Engine& engine = eng::Engine::current();
    eng::AdService* ads = Service();
    if (!ads) {
        engine.log.warning("AppLovinAdsManager: no advertising service, no advertisement will show");
        return;
    }
    const eng::AdKeys& keys = engine.services->adKeys;
    MaxSDKkey = keys.sdkKey;
    interstitialAdUnitid = keys.interstitial;
    bannerAdUnitId = keys.banner;
    rewardedAdUnitid = keys.rewarded;

    // AnswerOnce keeps a repeated start notice from asking for the loads and the banner a second
    // time.
    const auto initialised =
        ads->onInitialised.add(AnswerOnce("AppLovinAdsManager: the start of the service", [this] {
            eng::log().info("AppLovinAdsManager: MAX SDK initialized");
            InitializeRewardedAds();
            InitializeInterstitialAds();
            InitializeBannerAds();
        }));
    const auto loaded = ads->onLoaded.add([this](const std::string& unit) {
        // A successful load ends the row of failures, so the next failure waits 2 s again rather
        // than up to 64 s.
        if (unit == interstitialAdUnitid) retryAttempt = 0;
        if (unit == rewardedAdUnitid) retryRewardedAttempt = 0;
    });
    const auto failed = ads->onLoadFailed.add([this](const std::string& unit, const eng::AdError&) {
        if (unit == interstitialAdUnitid) RetryLater(false);
        if (unit == rewardedAdUnitid) RetryLater(true);
    });
    const auto hidden = ads->onHidden.add([this](const std::string& unit) {
        if (unit == interstitialAdUnitid && EndsTheShow(unit, interstitialShowing_)) {
            // The flag falls before anything else runs, so a close told again meanwhile finds no
            // show to end. The next load is asked for before the game's callback takes over.
            interstitialShowing_ = false;
            Shown("interstitial", "closed");
            LoadInterstitial();
            RunOnce(_onClose);
            HideLoading();
        } else if (unit == rewardedAdUnitid && EndsTheShow(unit, rewardedShowing_)) {
            rewardedShowing_ = false;
            // The reward counts only until the close: with the callback gone, a later reward
            // notice pays nothing.
            OnReceiveReward = {};
            // A show that has paid keeps its outcome "rewarded" through the close that follows.
            if (lastShowOutcome_ != "rewarded") Shown("rewarded", "closed without reward");
            LoadRewardedAd();
            HideLoading();
        }
    });
    const auto displayFailed = ads->onDisplayFailed.add([this](const std::string& unit, const eng::AdError&) {
        if (unit == interstitialAdUnitid && EndsTheShow(unit, interstitialShowing_)) {
            interstitialShowing_ = false;
            Shown("interstitial", "display failed");
            LoadInterstitial();
            // A failed display also runs _onClose, so a game waiting for the interstitial to end
            // can go on.
            RunOnce(_onClose);
        } else if (unit == rewardedAdUnitid && EndsTheShow(unit, rewardedShowing_)) {
            rewardedShowing_ = false;
            OnReceiveReward = {};
            Shown("rewarded", "display failed");
            LoadRewardedAd();
        }
    });
    const auto rewarded = ads->onRewardReceived.add([this](const std::string& unit) {
        if (unit != rewardedAdUnitid) return;
        // The reward of a show pays once: told again, or after its show ended, it pays nothing.
        if (!rewardedShowing_ || !OnReceiveReward) {
            eng::log().info("AppLovinAdsManager: a reward told again or after its show is ignored");
            return;
        }
        Shown("rewarded", "rewarded");
        HideLoading();
        // rewardedShowing_ stays set, since the advertisement is still open and its close must be
        // recognised. The emptied callback is what blocks a second payment.
        RunOnce(OnReceiveReward);
    });
    // The handles are copied because they are locals of awake, and onDestroy needs them to remove
    // exactly these handlers.
    unsubscribe_ = [ads, initialised, loaded, failed, hidden, displayFailed, rewarded] {
        ads->onInitialised.remove(initialised);
        ads->onLoaded.remove(loaded);
        ads->onLoadFailed.remove(failed);
        ads->onHidden.remove(hidden);
        ads->onDisplayFailed.remove(displayFailed);
        ads->onRewardReceived.remove(rewarded);
    };
    // Comes after the subscriptions, so that a service answering within this call is heard.
    ads->initialise(MaxSDKkey);
}

void AppLovinAdsManager::onDestroy() {
    if (unsubscribe_) unsubscribe_();
    unsubscribe_ = {};
}

void AppLovinAdsManager::InitializeRewardedAds() {
    LoadRewardedAd();
}

void AppLovinAdsManager::InitializeInterstitialAds() {
    LoadInterstitial();
}

// Creates the banner without showing it; ShowBanner does that.
void AppLovinAdsManager::InitializeBannerAds() {
    eng::AdService* ads = Service();
    ads->createBanner(bannerAdUnitId, eng::BannerPosition::BottomCenter);
    ads->setBannerBackground(bannerAdUnitId, eng::Color{0, 0, 0, 1});
}

// The reset brings call back to 0, which stands for no waiting retry.
void AppLovinAdsManager::CancelRetry(Retry& retry) {
    if (retry.call) eng::Engine::current().scheduler.cancel(retry.call);
    retry = {};
}

// The deferred retry comes through here too. CancelRetry then clears its used entry; without that,
// RetryLater would take the next failure for a repeat and the retries would stop.
void AppLovinAdsManager::LoadInterstitial() {
    CancelRetry(interstitialRetry_);
    if (eng::AdService* ads = Service()) ads->loadInterstitial(interstitialAdUnitid);
}

void AppLovinAdsManager::LoadRewardedAd() {
    CancelRetry(rewardedRetry_);
    if (eng::AdService* ads = Service()) ads->loadRewarded(rewardedAdUnitid);
}

void AppLovinAdsManager::RetryLater(bool rewarded) {
    Retry& retry = rewarded ? rewardedRetry_ : interstitialRetry_;
    // No load was asked since the failure that set this retry: this is the same failure told again.
    if (retry.call) return;
    int& attempt = rewarded ? retryRewardedAttempt : retryAttempt;
    // Stays at the largest int instead of overflowing.
    attempt = attempt < INT32_MAX ? attempt + 1 : attempt;
    // The power is capped before the shift: attempt 1 waits 2 s, attempt 5 waits 32 s, attempt 6
    // and later ones wait 64 s.
    const double pause = static_cast<double>(1 << std::min(kLongestRetryPower, attempt));
    // Kept for DumpState; the scheduler works from the pause.
    retry.due = eng::Engine::current().clock.time() + pause;
    retry.call = eng::after(pause,
                            [this, rewarded] {
                                if (rewarded)
                                    LoadRewardedAd();
                                else
                                    LoadInterstitial();
                            },
                            {node()->watch()});
}

// Needs the service to have moved the unit out of Showing before it reports the close; otherwise
// the close is taken for an old one and the show stays open.
bool AppLovinAdsManager::EndsTheShow(const std::string& unit, bool& showing) const {
    if (!showing) return false;
    // The service still shows the unit: the close is of an earlier show, told again.
    const eng::AdService* ads = Service();
    return !ads || ads->unitState(unit) != eng::AdUnitState::Showing;
}

void AppLovinAdsManager::Shown(const char* unit, const char* outcome) {
    lastShowUnit_ = unit;
    lastShowOutcome_ = outcome;
}

// Counts from the start of the last show: one shown at 200 s allows the next from 380 s.
bool AppLovinAdsManager::enoughTimeDelay() const {
    return _lastTimeShowInterstitial + _timeDelayShowinterstitial <= Clock();
}

// A false result has two meanings. When the spacing or isShow refuses, onClose has not run; when
// no advertisement was ready, it has already run by the time this returns.
bool AppLovinAdsManager::ShowInterstitial(const std::function<void()>& onClose, bool isShow) {
    if (!enoughTimeDelay()) {
        eng::log().info("Interstitial not enough time");
        return false;
    }
    if (!isShow) return false;
    eng::AdService* ads = Service();
    if (ads && ads->isInterstitialReady(interstitialAdUnitid)) {
        // Callback and flag are set before the show is asked for, so that a close or failure
        // reported during that call finds them.
        _onClose = onClose;
        interstitialShowing_ = true;
        ads->showInterstitial(interstitialAdUnitid);
        Shown("interstitial", "showing");
        // Only a real show moves the time. An attempt that found nothing ready leaves the spacing
        // open, and the caller may try again at once.
        _lastTimeShowInterstitial = Clock();
        return true;
    }
    Shown("interstitial", "not ready");
    HideLoading();
    Run(onClose);
    return false;
}

// Rewarded shows neither check the interstitial spacing nor restart it.
void AppLovinAdsManager::ShowRewardedAd(std::function<void()> OnReceive, std::function<void()> OnNotLoad) {
    eng::AdService* ads = Service();
    if (ads && ads->isRewardedReady(rewardedAdUnitid)) {
        // Replaces any callback left from before, and is in place before the service can report on
        // this show.
        OnReceiveReward = std::move(OnReceive);
        rewardedShowing_ = true;
        ads->showRewarded(rewardedAdUnitid);
        Shown("rewarded", "showing");
        return;
    }
    Shown("rewarded", "not ready");
    Run(OnNotLoad);
}

bool AppLovinAdsManager::isRewardedAdReady() const {
    const eng::AdService* ads = Service();
    return ads && ads->isRewardedReady(rewardedAdUnitid);
}

void AppLovinAdsManager::ShowBanner() {
    eng::log().info("AppLovinAdsManager: ShowBanner");
    if (eng::AdService* ads = Service()) ads->showBanner(bannerAdUnitId);
}

void AppLovinAdsManager::HideBanner() {
    eng::log().info("AppLovinAdsManager: HideBanner");
    if (eng::AdService* ads = Service()) ads->hideBanner(bannerAdUnitId);
}

nlohmann::ordered_json AppLovinAdsManager::DumpState() const {
    using Json = nlohmann::ordered_json;
    const eng::AdService* ads = Service();
    const auto unit = [&](const std::string& id, int attempts, const Retry& retry) {
        Json u{{"state", ads ? eng::toString(ads->unitState(id)) : "idle"}, {"retryAttempt", attempts}};
        // Null when no retry waits, so that a due time of 0 is not mistaken for a real one.
        u["nextRetry"] = retry.call ? Json(retry.due) : Json();
        return u;
    };
    const eng::AdService::BannerState banner =
        ads ? ads->bannerState(bannerAdUnitId) : eng::AdService::BannerState{};
    Json lastShow;
    // Stays null until the first call of Shown, which also records attempts that found nothing
    // ready.
    if (!lastShowUnit_.empty()) lastShow = Json{{"unit", lastShowUnit_}, {"outcome", lastShowOutcome_}};
    return Json{{"initialised", ads && ads->isInitialised()},
                {"interstitial", unit(interstitialAdUnitid, retryAttempt, interstitialRetry_)},
                {"rewarded", unit(rewardedAdUnitid, retryRewardedAttempt, rewardedRetry_)},
                {"banner", {{"created", banner.created}, {"loaded", banner.loaded}, {"shown", banner.shown}}},
                {"lastShow", lastShow},
                {"lastTimeShowInterstitial", _lastTimeShowInterstitial},
                {"enoughTimeDelay", enoughTimeDelay()}};
}
