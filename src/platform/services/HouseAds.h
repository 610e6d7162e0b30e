#pragma once
#include <map>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Random.h"
#include "platform/services/Advertising.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Controls.h"

namespace eng {

class Engine;

// The local advertising service: house advertisements of the game itself, drawn on a canvas over every
// other one ("HouseAds"), so screenshots show them. A shown interstitial or rewarded advertisement is a
// full-screen card ("HouseAds/Interstitial" or "HouseAds/Rewarded") with a countdown and a close button
// ("Card/btnClose"); the banner is a strip along the bottom ("HouseAds/Banner"). Loads take the settings'
// delay and fill or fail as they say; shows fail to display as they say.
//
// While a card covers the game, game time stands still (time scale 0, as a phone pauses an application under
// a full-screen advertisement); the card counts down on unscaled time. An interstitial can be closed once its
// countdown is over. A rewarded one can be closed at any time, but pays (onRewardReceived) only when watched
// to the end; closed early it is a close without reward. While a card is up it owns the keys: the back key
// closes it once the close button is there, and no key reaches the game.
//
// Nothing the service has scheduled runs once it is gone: a card still up goes with it and gives game time
// back. With the settings' answerTwice, every notification comes a second time, secondAnswerSeconds later,
// as a faulty mediation service may tell it.
class HouseAdService : public AdService {
public:
    HouseAdService(Engine& engine, const AdSettings& settings);
    ~HouseAdService() override;

    void initialise(const std::string& sdkKey) override;
    bool isInitialised() const override { return initialised_; }

    void loadInterstitial(const std::string& unit) override { load(unit); }
    bool isInterstitialReady(const std::string& unit) const override { return ready(unit); }
    void showInterstitial(const std::string& unit) override { show(unit, false); }

    void loadRewarded(const std::string& unit) override { load(unit); }
    bool isRewardedReady(const std::string& unit) const override { return ready(unit); }
    void showRewarded(const std::string& unit) override { show(unit, true); }

    void createBanner(const std::string& unit, BannerPosition position) override;
    void setBannerBackground(const std::string& unit, Color color) override;
    void showBanner(const std::string& unit) override;
    void hideBanner(const std::string& unit) override;

    AdUnitState unitState(const std::string& unit) const override;
    BannerState bannerState(const std::string& unit) const override;

    // The card's close button, as the player presses it.
    void closeShown();

private:
    struct Unit {
        AdUnitState state = AdUnitState::Idle;
        int loads = 0;  // loads asked for, for failFirstLoads
    };
    struct Banner {
        BannerState state;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::rgba255(40, 40, 48);
    };
    class Countdown;

    void load(const std::string& unit);
    bool ready(const std::string& unit) const;
    void show(const std::string& unit, bool rewarded);
    void countdownOver();
    // Runs fn in a later frame, on unscaled time, unless the service is gone by then.
    void post(double seconds, std::function<void()> fn);
    // Delivers a notification in a later frame, and again when the settings say so.
    void notify(double seconds, const std::function<void()>& fn);
    // The second delivery of a notification just delivered, when the settings ask for one.
    void again(const std::function<void()>& fn);
    bool draw(double share);
    Node& canvas();
    void drawBanner();
    void buildCard(bool rewarded);

    Engine& engine_;
    AdSettings settings_;
    Random random_;
    bool initialising_ = false, initialised_ = false;
    int displays_ = 0;
    std::map<std::string, Unit, std::less<>> units_;
    std::map<std::string, Banner, std::less<>> banners_;
    NodeRef canvas_;
    // The advertisement on screen.
    std::string shownUnit_;
    bool shownRewarded_ = false, closable_ = false;
    NodeRef card_;  // holds game time still and owns the keys while it is up
    std::function<bool(const std::string&)> keysBefore_;  // the keys' owner under the card
    LifeToken life_;
};

}  // namespace eng
