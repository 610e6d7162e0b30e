// The advertising manager on the house advertisements: the spacing of interstitials, the retries of failed
// loads, rewarded advertisements that pay only when watched to the end, and game time under a card.
#include <gtest/gtest.h>

#include "ServicesHarness.h"
#include "hub/GameEvent.h"
#include "platform/scene/Node.h"

namespace {

using namespace servicestest;

// Counts the calls of a callback and the hide-loading events raised.
struct Calls {
    int closed = 0, rewarded = 0, notLoaded = 0, hideLoading = 0;
    explicit Calls() {
        GameEvent::Instance()->ACHideLoading.add([this] { ++hideLoading; });
    }
    std::function<void()> close() {
        return [this] { ++closed; };
    }
    std::function<void()> reward() {
        return [this] { ++rewarded; };
    }
    std::function<void()> notLoad() {
        return [this] { ++notLoaded; };
    }
};

TEST(Interstitials, NoneBefore170sOfGameTimeThenAtMostOnePer180s) {
    ServicesRun run(Json{{"advertising", Advertising()}});
    Calls calls;
    AppLovinAdsManager& ads = run.ads();

    run.until(169.9);
    EXPECT_FALSE(ads.enoughTimeDelay());
    EXPECT_FALSE(ads.ShowInterstitial(calls.close(), true));
    EXPECT_TRUE(run->logged("Interstitial not enough time"));
    EXPECT_FALSE(run.covered("Interstitial"));

    run.until(170);
    ASSERT_TRUE(ads.enoughTimeDelay());
    ASSERT_EQ(run.service().unitState(kInterstitial), eng::AdUnitState::Loaded);
    EXPECT_TRUE(ads.ShowInterstitial(calls.close(), true));
    EXPECT_TRUE(run.covered("Interstitial"));
    // The close button comes with the end of the countdown; the game clock stands meanwhile.
    EXPECT_THROW(run->click("HouseAds/Interstitial/Card/btnClose"), app::CommandError);
    run->wait(6);
    run->click("HouseAds/Interstitial/Card/btnClose");
    run->frames(1);
    EXPECT_FALSE(run.covered("Interstitial"));
    EXPECT_EQ(calls.closed, 1);
    EXPECT_EQ(calls.hideLoading, 1);
    EXPECT_EQ(run->dump()["ads"]["lastShow"], (Json{{"unit", "interstitial"}, {"outcome", "closed"}}));

    // The next one is loaded at once, but the spacing counts from the show.
    run->wait(1);
    EXPECT_EQ(run.service().unitState(kInterstitial), eng::AdUnitState::Loaded);
    run.until(349.9);
    EXPECT_FALSE(ads.ShowInterstitial(calls.close(), true));
    EXPECT_FALSE(run.covered("Interstitial"));
    run.until(350);
    EXPECT_TRUE(ads.ShowInterstitial(calls.close(), true));
    EXPECT_TRUE(run.covered("Interstitial"));
    EXPECT_EQ(calls.closed, 1) << "a refused request runs no callback";
}

// ShowInterstitial once the spacing allows a show, with and without an advertisement ready.
TEST(Interstitials, WhatARequestDoesOnceTheSpacingAllowsIt) {
    struct Case {
        const char* name;
        bool ready, isShow;
        bool shown;
        int closedAtOnce, hideLoading;
    };
    const Case cases[] = {
        {"ready and asked", true, true, true, 0, 0},
        {"ready, not asked", true, false, false, 0, 0},
        {"none ready", false, true, false, 1, 1},
        {"none ready, not asked", false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fill nothing ever loads.
        ServicesRun run(Json{{"advertising", Advertising({{"fill", c.ready ? 1.0 : 0.0}})}});
        Calls calls;
        run.until(170);
        EXPECT_EQ(run.ads().ShowInterstitial(calls.close(), c.isShow), c.shown);
        EXPECT_EQ(calls.closed, c.closedAtOnce);
        EXPECT_EQ(calls.hideLoading, c.hideLoading);
        EXPECT_EQ(run.covered("Interstitial"), c.shown);
        // Only a show moves the spacing on.
        EXPECT_EQ(run.ads().enoughTimeDelay(), !c.shown);
    }
}

// Failed loads are tried again after 2, 4, 8, 16, 32, 64 and 64 s, each unit on its own count; the load
// that fills sets the count back to 0.
TEST(AdLoads, FailuresAreTriedAgainAfterGrowingPauses) {
    ServicesRun run(Json{{"advertising", Advertising({{"loadSeconds", 0}, {"failFirstLoads", 7}})}});
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
    // Each unit's pauses: from each failure to the next load.
    struct Watch {
        std::string unit;
        std::vector<double> pauses;
        double failedAt = -1;
        eng::AdUnitState last = eng::AdUnitState::Idle;
    };
    std::vector<Watch> units(2);
    units[0].unit = kInterstitial;
    units[1].unit = kRewarded;
    const auto loaded = [&] {
        return std::all_of(units.begin(), units.end(), [&](const Watch& w) {
            return run.service().unitState(w.unit) == eng::AdUnitState::Loaded;
        });
    };
    while (run.time() < 400 && !loaded()) {
        for (Watch& w : units) {
            const eng::AdUnitState now = run.service().unitState(w.unit);
            if (now == eng::AdUnitState::Failed && w.last != eng::AdUnitState::Failed)
                w.failedAt = run.time();
            if (now == eng::AdUnitState::Loading && w.last == eng::AdUnitState::Failed)
                w.pauses.push_back(run.time() - w.failedAt);
            w.last = now;
        }
        run->frames(1);
    }
    for (const Watch& w : units) {
        SCOPED_TRACE(w.unit);
        ASSERT_EQ(w.pauses.size(), expected.size());
        for (std::size_t i = 0; i < w.pauses.size(); ++i)
            EXPECT_NEAR(w.pauses[i], expected[i], 1.5 / 60) << i;
    }
    const Json ads = run->dump()["ads"];
    for (const char* unit : {"interstitial", "rewarded"}) {
        EXPECT_EQ(ads[unit]["state"], "loaded") << unit;
        EXPECT_EQ(ads[unit]["retryAttempt"], 0) << unit;
        EXPECT_TRUE(ads[unit]["nextRetry"].is_null()) << unit;
    }
}

TEST(AdLoads, NothingLoadsBeforeTheServiceIsUpAndNoneWithoutAKey) {
    {
        ServicesRun run(Json{{"advertising", Advertising({{"initialiseSeconds", 2}})}});
        Calls calls;
        run.ads().ShowRewardedAd(calls.reward(), calls.notLoad());
        EXPECT_EQ(calls.notLoaded, 1) << "OnNotLoad runs before ShowRewardedAd returns";
        run->wait(1.9);
        EXPECT_EQ(run->dump()["ads"]["rewarded"]["state"], "idle");
        run->wait(1);
        EXPECT_TRUE(run->logged("MAX SDK initialized"));
        EXPECT_EQ(run->dump()["ads"]["rewarded"]["state"], "loaded");
    }
    {
        Json ad = Advertising();
        ad.erase("keys");
        ServicesRun run(Json{{"advertising", ad}});
        run->wait(3);
        EXPECT_FALSE(run->dump()["ads"]["initialised"]);
        EXPECT_FALSE(run->logged("MAX SDK initialized"));
    }
}

// A rewarded advertisement pays when watched to its end (15 s), once; closed before, it pays nothing.
TEST(RewardedAds, PayOnlyWhenWatchedToTheEndAndOnce) {
    struct Case {
        double closeAfter;
        int rewards, hideLoading;
        const char* outcome;
    };
    for (const Case c : {Case{3, 0, 1, "closed without reward"}, Case{14.5, 0, 1, "closed without reward"},
                         Case{16, 1, 2, "rewarded"}, Case{40, 1, 2, "rewarded"}}) {
        SCOPED_TRACE(c.closeAfter);
        ServicesRun run(Json{{"advertising", Advertising()}});
        Calls calls;
        run->wait(2);
        run.ads().ShowRewardedAd(calls.reward(), calls.notLoad());
        ASSERT_TRUE(run.covered("Rewarded"));
        run->wait(c.closeAfter);
        run->click("HouseAds/Rewarded/Card/btnClose");
        run->frames(2);
        EXPECT_FALSE(run.covered("Rewarded"));
        EXPECT_EQ(calls.rewarded, c.rewards);
        EXPECT_EQ(calls.notLoaded, 0);
        EXPECT_EQ(calls.hideLoading, c.hideLoading);
        EXPECT_EQ(run->dump()["ads"]["lastShow"]["outcome"], c.outcome);
        run->wait(20);
        EXPECT_EQ(calls.rewarded, c.rewards) << "nothing more is paid";
        EXPECT_EQ(run.service().unitState(kRewarded), eng::AdUnitState::Loaded) << "the next one is loaded";
    }
}

// A show that fails to display: the interstitial's caller hears a close (without the hide-loading event),
// the rewarded one's hears nothing; both units load again.
TEST(AdDisplays, AFailedDisplayIsACloseForInterstitialsAndSilentForRewarded) {
    ServicesRun run(Json{{"advertising", Advertising({{"failFirstDisplays", 2}})}});
    Calls calls;
    run.until(170);
    EXPECT_TRUE(run.ads().ShowInterstitial(calls.close(), true));
    run.ads().ShowRewardedAd(calls.reward(), calls.notLoad());
    run->frames(2);
    EXPECT_FALSE(run.covered("Interstitial"));
    EXPECT_FALSE(run.covered("Rewarded"));
    EXPECT_EQ(calls.closed, 1);
    EXPECT_EQ(calls.rewarded + calls.notLoaded + calls.hideLoading, 0);
    run->wait(1);
    EXPECT_EQ(run.service().unitState(kInterstitial), eng::AdUnitState::Loaded);
    EXPECT_EQ(run.service().unitState(kRewarded), eng::AdUnitState::Loaded);
}

// Under a house card the game stands still, as a phone pauses an application under an advertisement: the
// level's clock does not run, and it runs again once the card is closed.
TEST(HouseAdFlow, TheLevelClockStandsStillUnderAnInterstitial) {
    ServicesRun run(Json{{"advertising", Advertising()}});
    run.until(171);
    run->click("UICanvas/Home/btnPlay");
    ASSERT_TRUE(run.covered("Interstitial"));
    const double time = run.time();
    const Json before = run->dump();
    ASSERT_EQ(before["screen"], "play");
    run->wait(8);
    const Json under = run->dump();
    EXPECT_EQ(run.time(), time);
    EXPECT_EQ(under["game"]["currentPlaytime"], before["game"]["currentPlaytime"]);
    EXPECT_EQ(under["ads"]["lastShow"], (Json{{"unit", "interstitial"}, {"outcome", "showing"}}));
    EXPECT_EQ(under["ads"]["banner"], (Json{{"created", true}, {"loaded", true}, {"shown", true}}));

    run->click("HouseAds/Interstitial/Card/btnClose");
    run->wait(2);
    EXPECT_GT(run.time(), time);
    EXPECT_NE(run->dump()["game"]["currentPlaytime"], before["game"]["currentPlaytime"]);
}

// A card owns the keys, as an advertisement on a phone does: the back key closes it once it may be closed,
// and neither the back key nor the developer keys reach the game beneath.
TEST(HouseAdFlow, TheCardOwnsTheKeys) {
    // The developer keys serve under --dev, which the developer keys of the game need too.
    Json ad = Advertising();
    ad["devKeys"] = ad["keys"];
    ServicesRun run(Json{{"advertising", ad}}, {"--dev"});
    run.until(171);
    run->click("UICanvas/Home/btnPlay");
    ASSERT_TRUE(run.covered("Interstitial"));
    const Json before = run->dump();
    run->key("escape");
    run->key("w");
    run->frames(2);
    EXPECT_TRUE(run.covered("Interstitial")) << "the countdown is not over";
    const Json under = run->dump();
    EXPECT_EQ(under["panels"], before["panels"]);
    EXPECT_EQ(under["game"]["listCard"], before["game"]["listCard"]) << "W wins nothing under the card";
    run->wait(6);
    run->click("HouseAds/Interstitial/Card/btnClose");
    // Nothing of the keys pressed under the card comes late: no win, no panel.
    run->wait(2);
    EXPECT_EQ(run->dump()["panels"], before["panels"]);
    EXPECT_EQ(run->dump()["game"]["listCard"], before["game"]["listCard"]);

    // A rewarded card may be closed at once: the back key closes it, and is the card's alone.
    Calls calls;
    run.ads().ShowRewardedAd(calls.reward(), calls.notLoad());
    ASSERT_TRUE(run.covered("Rewarded"));
    run->key("escape");
    run->frames(1);
    EXPECT_FALSE(run.covered("Rewarded"));
    EXPECT_EQ(run->dump()["ads"]["lastShow"]["outcome"], "closed without reward");
    EXPECT_EQ(run->dump()["panels"], before["panels"]);
}

}  // namespace
