// The lose panel over a lost level: the coin revive and its growing price, the video revive, Replay and
// Home, each leaving only once its slide has ended; the coin-shortage notice over it; what reaches the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LoadData.h"
#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "services/ServicesHarness.h"
#include "shell/UICanvas.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kPanel = "UICanvas/GameLoose";
constexpr double kSlideIn = 0.6, kSlideOut = 0.3;

// A player past the tutorial on level 3 with `coins`, as a command line gives the stored profile.
std::vector<std::string> Player(int coins) {
    const Json profile{
        {"IsFinishTutorial", true}, {"MaxLevelUnlockted", 3}, {"LevelSelected", 3}, {"coint", coins}};
    return {"--set-pref", "DataPlayer=" + Json(profile.dump()).dump()};
}

// The values of "level_show_Loose" sent so far, in order.
std::vector<std::string> LoseEvents(const Json& dump) {
    std::vector<std::string> values;
    for (const auto& e : dump["analytics"])
        if (e["name"] == "amount_user_lv_loose") values.push_back(e["params"]["level_show_Loose"]);
    return values;
}

std::string Text(test::Harness& h, const std::string& path) {
    return h.node(path).get<eng::Label>()->text;
}

// What the panel's callbacks did, as the game controller would be told.
struct Calls {
    int reviveAds = 0, reviveMoney = 0, replay = 0;
};

// The lose panel opened over level 3 with counting callbacks; Replay loads the level again as the game
// controller's does.
struct LosePanel {
    explicit LosePanel(std::unique_ptr<test::Harness> harness) : h(std::move(harness)) {
        h->run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 1");
    }
    void Open(int adRevivesUsed = 0) {
        UICanvas::Instance->ShowGameLoose([this] { ++calls.reviveAds; }, [this] { ++calls.reviveMoney; },
                                          [this] {
                                              ++calls.replay;
                                              if (LoadData::Instance) LoadData::Instance->ReplayGame();
                                          },
                                          adRevivesUsed);
        h->wait(kSlideIn);
    }
    Json Panels() { return h->dump()["panels"]; }
    Json State() { return h->dump()["panelStates"]["GameLoose"]; }
    bool Shown() { return h->node(kPanel).activeInHierarchy(); }
    PlayerUser& Player() { return ControlPlayerUser::Instance->player; }
    void Press(const std::string& button) { h->click(std::string(kPanel) + "/Body/" + button); }

    std::unique_ptr<test::Harness> h;
    Calls calls;
};

struct GameLooseTest : testing::Test {
    LosePanel p{std::make_unique<test::Harness>(Player(1000))};
};

// Each coin revive of a game costs 100 more; the coins go from the balance without the currency event, the
// panel writes its own label, and the revive runs once the body has left. A level loaded again starts over
// at 100.
TEST_F(GameLooseTest, CoinRevivesCostOneTwoThenThreeHundredAndAHundredAgainOnceTheLevelIsLoaded) {
    int currencyEvents = 0;
    GameEvent::Instance()->UpdateUICurrency.add([&] { ++currencyEvents; });
    int balance = 1000;
    for (int price : {100, 200, 300}) {
        SCOPED_TRACE(price);
        p.Open();
        EXPECT_EQ(Text(*p.h, std::string(kPanel) + "/Body/btnReviveMoney/Price/txtCoinREvive"),
                  std::to_string(price));
        EXPECT_EQ(p.State()["price"], price);
        EXPECT_EQ(Text(*p.h, std::string(kPanel) + "/Body/Balance/txtMoney"), std::to_string(balance));
        const int revives = p.calls.reviveMoney;
        p.Press("btnReviveMoney");
        balance -= price;
        EXPECT_EQ(p.Player().coint, balance);
        EXPECT_EQ(Text(*p.h, std::string(kPanel) + "/Body/Balance/txtMoney"), std::to_string(balance));
        EXPECT_FALSE(p.State()["canclickReviveMoney"]);
        EXPECT_EQ(p.calls.reviveMoney, revives) << "not before the body has left";
        p.h->wait(kSlideOut);
        EXPECT_EQ(p.calls.reviveMoney, revives + 1);
        EXPECT_FALSE(p.Shown());
    }
    EXPECT_EQ(currencyEvents, 0);
    EXPECT_EQ(LoseEvents(p.h->dump()), (std::vector<std::string>{"Map3", "gameloose_revive_money_click",
                                                                 "Map3", "gameloose_revive_money_click",
                                                                 "Map3", "gameloose_revive_money_click"}));

    p.Open();
    p.Press("btnReplay");
    p.h->wait(kSlideOut);
    EXPECT_EQ(p.calls.replay, 1);
    p.Open();
    EXPECT_EQ(p.State()["price"], 100);
    EXPECT_EQ(Text(*p.h, std::string(kPanel) + "/Body/btnReviveMoney/Price/txtCoinREvive"), "100");
}

// 150 coins and a price of 200: the notice, nothing taken, the press still counted; closed, it only logs,
// and the panel is as usable as before.
TEST(GameLooseShort, ShortOfThePriceTheNoticeOpensNothingIsTakenAndThePressIsStillSent) {
    LosePanel p(std::make_unique<test::Harness>(Player(150)));
    p.Player().reviveMoneyCount = 2;
    p.Open();
    p.Press("btnReviveMoney");
    EXPECT_EQ(p.Panels(), Json::array({"GameLoose", "NotEnoughCoin"}));
    EXPECT_EQ(p.Player().coint, 150);
    EXPECT_EQ(p.Player().reviveMoneyCount, 2);
    EXPECT_EQ(LoseEvents(p.h->dump()).back(), "gameloose_revive_money_click");
    p.h->wait(kSlideIn);
    p.h->click("UICanvas/NotEnoughCoin/Body/btnClose");
    p.h->wait(kSlideOut);
    EXPECT_TRUE(p.h->logged("close not enough"));
    EXPECT_EQ(p.Panels(), Json::array({"GameLoose"}));
    EXPECT_TRUE(p.State()["canclickReviveMoney"]);
    EXPECT_EQ(p.calls.reviveMoney, 0);
    p.Player().coint = 200;
    p.Press("btnReviveMoney");
    p.h->wait(kSlideOut);
    EXPECT_EQ(p.calls.reviveMoney, 1) << "enough coins now";
    EXPECT_EQ(p.Player().coint, 0);
}

// The payment is in the store the moment it is made: a run killed during the slide keeps it. (The coins
// are given in memory, so that the restart reads the store and no command-line profile.)
TEST(GameLooseStore, PaidCoinsAndThePriceThatFollowsAreStoredAtOnce) {
    auto h = std::make_unique<test::Harness>();
    h->wait(5.1);
    ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    ControlPlayerUser::Instance->player.coint = 1000;
    LosePanel p(std::move(h));
    p.Open();
    p.Press("btnReviveMoney");
    p.h->restart();
    p.h->wait(0.1);
    const Json profile = p.h->dump()["profile"];
    EXPECT_EQ(profile["coint"], 900);
    EXPECT_EQ(profile["reviveMoneyCount"], 2);
}

// The video revive is offered while fewer than two were used in this game; past that the button stays in
// sight, disabled, and a press on it does nothing.
TEST_F(GameLooseTest, TheVideoButtonIsDisabledButShownOnceTwoVideoRevivesWereUsed) {
    const struct {
        int used;
        bool offered;
    } kCases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.used);
        p.Open(c.used);
        const std::string button = std::string(kPanel) + "/Body/btnReviveAds";
        EXPECT_TRUE(p.h->node(button).activeInHierarchy());
        EXPECT_EQ(p.State()["btnReviveAdsInteractable"], c.offered);
        if (!c.offered) {
            EXPECT_EQ(p.h->click(button), eng::PressResult::NotInteractable);
            p.h->wait(1);
            EXPECT_EQ(p.Panels(), Json::array({"GameLoose"})) << "no message, no advertisement";
        }
        p.h->node(kPanel).setActive(false);
    }
}

// Without an advertisement the message follows 0.1 s later and the panel stays for another choice.
TEST_F(GameLooseTest, WithoutAVideoTheMessageComesATenthOfASecondLaterAndThePanelStays) {
    p.Open();
    p.Press("btnReviveAds");
    p.h->wait(0.05);
    EXPECT_EQ(p.Panels(), Json::array({"GameLoose"}));
    p.h->wait(0.1);
    EXPECT_EQ(p.Panels(), Json::array({"GameLoose", "MessageInfor"}));
    EXPECT_EQ(p.h->dump()["panelStates"]["MessageInfor"]["text"], "Ads is not available yet!");
    EXPECT_TRUE(p.State()["canclickReviveAds"]);
    EXPECT_EQ(p.calls.reviveAds, 0);
    p.h->click("UICanvas/MessageInfor/Body/btnYes");
    p.h->wait(1);
    p.Press("btnReplay");
    p.h->wait(kSlideOut);
    EXPECT_EQ(p.calls.replay, 1);
}

// A video watched to its end: the panel slides away, then the revive runs and the press is sent. Closed
// early it pays nothing, and the panel stays with every button usable.
TEST(GameLooseVideo, AWatchedVideoRevivesAfterTheSlideAndOneClosedEarlyLeavesThePanelUsable) {
    const struct {
        double watched;
        bool pays;
    } kCases[] = {{16, true}, {3, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.watched);
        servicestest::ServicesRun run(Json{{"advertising", servicestest::Advertising()}}, Player(0));
        LosePanel p(std::move(run.harness));
        p.Open();
        p.Press("btnReviveAds");
        ASSERT_TRUE(p.h->node("HouseAds/Rewarded").activeInHierarchy());
        p.h->wait(c.watched);
        p.h->click("HouseAds/Rewarded/Card/btnClose");
        p.h->frames(2);
        EXPECT_EQ(p.State()["canclickReviveAds"], !c.pays);
        EXPECT_EQ(p.calls.reviveAds, 0);
        p.h->wait(kSlideOut);
        EXPECT_EQ(p.calls.reviveAds, c.pays ? 1 : 0);
        EXPECT_EQ(p.Shown(), !c.pays);
        const std::vector<std::string> events = LoseEvents(p.h->dump());
        EXPECT_EQ(events.back(), c.pays ? "gameloose_revive_ads_click" : "Map3");
        if (!c.pays) {
            EXPECT_EQ(p.State(), (Json{{"canclickReviveAds", true},
                                       {"canclickReviveMoney", true},
                                       {"canclickReplay", true},
                                       {"price", 100},
                                       {"btnReviveAdsInteractable", true}}));
            p.Press("btnReplay");
            p.h->wait(kSlideOut);
            EXPECT_EQ(p.calls.replay, 1);
        }
    }
}

// From an accepted press until its slide ends, every further press of the panel is ignored: the first
// press's action runs once, and a paid revive is never traded for another way out.
TEST_F(GameLooseTest, PressesDuringTheSlideOfAnAcceptedOneAreIgnored) {
    const struct {
        const char* first;
        const char* second;
        int coinsTaken, reviveMoney, replay;
        const char* screen;
    } kCases[] = {
        {"btnReviveMoney", "btnReviveMoney", 100, 1, 0, "play"},
        {"btnReviveMoney", "btnReplay", 100, 1, 0, "play"},
        {"btnReviveMoney", "btnHome", 100, 1, 0, "play"},
        {"btnReplay", "btnReplay", 0, 0, 1, "play"},
        {"btnReplay", "btnHome", 0, 0, 1, "play"},
        {"btnHome", "btnHome", 0, 0, 0, "home"},
        {"btnHome", "btnReviveMoney", 0, 0, 0, "home"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        if (p.h->dump()["screen"] == "home") p.h->run("click UICanvas/Home/btnPlay\nwait 1");
        p.Player().coint = 1000;
        p.Player().reviveMoneyCount = 1;
        p.calls = {};
        p.Open();
        const std::size_t sent = LoseEvents(p.h->dump()).size();
        p.Press(c.first);
        p.h->wait(0.1);
        p.Press(c.second);
        EXPECT_EQ(LoseEvents(p.h->dump()).size(), sent + 1) << "one press sent";
        p.h->wait(kSlideOut);
        EXPECT_FALSE(p.Shown());
        EXPECT_EQ(p.Player().coint, 1000 - c.coinsTaken);
        EXPECT_EQ(p.calls.reviveMoney, c.reviveMoney);
        EXPECT_EQ(p.calls.replay, c.replay);
        EXPECT_EQ(p.h->dump()["screen"], c.screen);
    }
}

// Home: sent at the press, the home page once the body has left.
TEST_F(GameLooseTest, HomeIsSentAtThePressAndTheHomePageFollowsTheSlide) {
    p.Open();
    p.Press("btnHome");
    EXPECT_EQ(LoseEvents(p.h->dump()).back(), "gameloose_homebutton_click");
    p.h->wait(0.2);
    EXPECT_EQ(p.h->dump()["screen"], "play");
    p.h->wait(0.1);
    EXPECT_EQ(p.h->dump()["screen"], "home");
    EXPECT_EQ(p.Panels(), Json::array());
}

// The notice over the panel takes the back key alone: one press closes it and leaves the player on the
// panel with the revive still to choose; the next press is the panel's Home.
TEST(GameLooseBack, TheBackKeyWithTheNoticeOverThePanelClosesOnlyTheNotice) {
    LosePanel p(std::make_unique<test::Harness>(Player(50)));
    p.Open();
    p.Press("btnReviveMoney");
    p.h->wait(kSlideIn);
    p.h->key("escape");
    p.h->wait(kSlideOut);
    EXPECT_EQ(p.Panels(), Json::array({"GameLoose"}));
    EXPECT_EQ(p.h->dump()["screen"], "play");
    EXPECT_TRUE(p.h->logged("close not enough"));
    EXPECT_EQ(LoseEvents(p.h->dump()).back(), "gameloose_revive_money_click") << "no Home sent";
    p.h->key("escape");
    p.h->wait(kSlideOut);
    EXPECT_EQ(p.Panels(), Json::array());
    EXPECT_EQ(p.h->dump()["screen"], "home");
}

// While shown, the balance follows the coins the hub tells of.
TEST_F(GameLooseTest, TheBalanceFollowsTheCurrencyEventWhileShown) {
    p.Open();
    ControlPlayerUser::Instance->AddCoin(25);
    EXPECT_EQ(Text(*p.h, std::string(kPanel) + "/Body/Balance/txtMoney"), "1025");
}

}  // namespace
