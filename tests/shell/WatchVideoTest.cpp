// Coins for a rewarded advertisement: the reward popup shows 100 coins 0.1 s after the advertisement pays,
// the caller's collect callback runs then, and the coins come once the popup is collected; without an
// advertisement the caller's failure callback runs at once.
#include <gtest/gtest.h>

#include "profile/ControlPlayerUser.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"

namespace {

using servicestest::Json;

TEST(WatchVideo, AWatchedAdvertisementShowsAHundredCoinsThatTheOkCredits) {
    servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}});
    run->wait(5.1);
    int collected = 0, failed = 0;
    UICanvas::Instance->WatchVideo([&] { ++collected; }, [&] { ++failed; });
    ASSERT_TRUE(run.covered("Rewarded"));
    run->wait(16);
    const int coins = ControlPlayerUser::Instance->player.coint;
    run->click("HouseAds/Rewarded/Card/btnClose");
    run->frames(2);
    EXPECT_EQ(run->dump()["panels"], Json::array()) << "the popup waits 0.1 s";
    run->wait(0.1);
    EXPECT_EQ(run->dump()["panels"], Json::array({"ShowReward"}));
    EXPECT_EQ(run->dump()["panelStates"]["ShowReward"]["txtAmount"], "+100");
    EXPECT_EQ(run->dump()["panelStates"]["ShowReward"]["btnAds"], false) << "no doubling offered";
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, coins + 100)
        << "the player's once shown: a kill keeps them";
    run->click("UICanvas/ShowReward/Body/root/Bottom/btnClaim");
    run->wait(2.1);  // the coins fly into the balance first
    EXPECT_EQ(ControlPlayerUser::Instance->player.coint, coins + 100);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(failed, 0);
}

TEST(WatchVideo, WithoutAnAdvertisementTheFailureRunsAtOnceAndNothingShows) {
    test::Harness h;
    h.wait(5.1);
    int collected = 0, failed = 0;
    UICanvas::Instance->WatchVideo([&] { ++collected; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    h.wait(1);
    EXPECT_EQ(collected, 0);
    EXPECT_EQ(h.dump()["panels"], Json::array());
}

}  // namespace
