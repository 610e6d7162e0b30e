// A lost level through the lose panel and the game controller together: a coin revive takes the last three
// cards back to the board and the game goes on; the next loss of the game asks 200 coins; Replay starts the
// level again at 100.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BoardHarness.h"

namespace {

using namespace boardtest;

// Taps free board cards, none of a face the tank and the cards taken before already hold twice, until the
// tank holds seven cards: a loss.
void FillTheTank(test::Harness& h) {
    for (int taps = 0; taps < 7; ++taps) {
        const Json g = Game(h);
        const Json& cards = g["listCard"];
        const Json& tank = g["collectionTank"]["listSeleted"];
        if (tank.size() >= 7) return;
        std::map<int, int> faces;
        for (const auto& id : tank) ++faces[cards[id.get<int>()]["index"].get<int>()];
        for (const auto& c : cards)
            if (c["canClick"] && !c["isRemoved"] && faces[c["index"].get<int>()] < 2) {
                h.run("tapcard " + std::to_string(c["uniqueId"].get<int>()) + "\nwait 0.35");
                break;
            }
    }
}

std::string LastLoseEvent(test::Harness& h) {
    std::string last;
    const Json d = h.dump();
    for (const auto& e : d["analytics"])
        if (e["name"] == "amount_user_lv_loose") last = e["params"]["level_show_Loose"].get<std::string>();
    return last;
}

TEST(LoseReviveFlow, ACoinReviveTakesThreeCardsBackAndTheGameGoesOnAtAGrowingPrice) {
    Assets assets;
    assets.map(4, FlatMap(4, 54));
    const Profile profile(R"({"IsFinishTutorial":true,"MaxLevelUnlockted":4,"LevelSelected":4,"coint":250})");
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "4"} + profile.args());
    h->wait(1);

    FillTheTank(*h);
    h->wait(0.6);
    ASSERT_EQ(h->dump()["panels"], Json::array({"GameLoose"}));
    EXPECT_TRUE(Game(*h)["isLoose"]);
    h->run("click UICanvas/GameLoose/Body/btnReviveMoney\nwait 0.3");
    Json d = h->dump();
    EXPECT_EQ(d["panels"], Json::array());
    EXPECT_EQ(d["profile"]["coint"], 150);
    EXPECT_FALSE(d["game"]["isLoose"]);
    EXPECT_FALSE(d["game"]["isPauseRuntime"]) << "the clock runs again";
    EXPECT_EQ(d["game"]["collectionTank"]["listSeleted"].size(), 4u);

    FillTheTank(*h);
    h->wait(0.6);
    ASSERT_EQ(h->dump()["panels"], Json::array({"GameLoose"}));
    EXPECT_EQ(h->dump()["panelStates"]["GameLoose"]["price"], 200);
    h->run("click UICanvas/GameLoose/Body/btnReviveMoney\nwait 0.6");
    EXPECT_EQ(h->dump()["panels"], Json::array({"GameLoose", "NotEnoughCoin"})) << "150 coins of 200";
    EXPECT_EQ(LastLoseEvent(*h), "gameloose_revive_money_click");
    h->run("key escape\nwait 0.3\nclick UICanvas/GameLoose/Body/btnReplay\nwait 0.3");
    d = h->dump();
    EXPECT_EQ(d["panels"], Json::array());
    EXPECT_TRUE(d["game"]["collectionTank"]["listSeleted"].empty());
    EXPECT_EQ(d["profile"]["coint"], 150);
    EXPECT_EQ(d["profile"]["reviveMoneyCount"], 1) << "the level loaded again";
}

}  // namespace
