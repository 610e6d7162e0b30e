// The pack list: which packs are open for a player's progress and which of their levels, the stars and the
// completion mark of a pack, its level range, a locked card, and the way back home.
#include <gtest/gtest.h>

#include "profile/ControlPlayerUser.h"
#include "progression/PackSupport.h"

namespace {

using namespace packtest;

// Gathers the pacckID of each entry marked isUnlock, in the order the dump lists them. Callers
// compare the result with a whole vector, so a change of order fails as much as a missing pack
// does. Player::OpenPacks shares the name but clicks its way to the list instead of reading it.
std::vector<int> OpenPacks(const Json& state) {
    std::vector<int> open;
    for (const Json& p : state["packs"])
        if (p["isUnlock"].get<bool>()) open.push_back(p["pacckID"]);
    return open;
}

}  // namespace

// The cases sit on the edge between two packs of sixty levels: with 60 the highest open level only
// pack 0 is open, and with 61 pack 1 opens too, holding a single open level.
TEST(PackList, OpensThePacksUpToTheHighestOpenLevelAndInThemItsLevels) {
    struct Case {
        int max;
        std::vector<int> packs;  // open
        int lastPack;            // the last open one, and the levels open in it
        std::vector<int> levels;
    };
    const Case cases[] = {
        {1, {0}, 0, {1}},
        {60, {0}, 0, Range(1, 60)},
        {61, {0, 1}, 1, {61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        // Progress is handed over as the stored profile when the harness starts, so each case
        // needs a run of its own.
        Player run(Progress(c.max));
        run.OpenPacks();
        ASSERT_EQ(run.Panels(), std::vector<std::string>{"PackSelection"});
        EXPECT_FALSE(run.Shown("UICanvas/Home")) << "the list takes the home page's place";
        const Json packs = run.State("PackSelection");
        EXPECT_EQ(packs["packs"].size(), 10u) << "a card per pack of the catalogue";
        EXPECT_EQ(OpenPacks(packs), c.packs);
        // Open packs have no gaps: for a highest level of 61, cards 0 and 1 go without a lock and
        // cards 2 to 9 show one.
        for (int p = 0; p < 10; ++p) EXPECT_EQ(run.Shown(run.Card(p, "objLock")), p > c.lastPack) << p;

        run.h->click(run.Card(c.lastPack));
        run.h->wait(0.6);
        ASSERT_EQ(run.Panels(), std::vector<std::string>{"MapSelection"});
        EXPECT_EQ(ControlPlayerUser::Instance->player.Packselected, c.lastPack);
        EXPECT_EQ(run.State("MapSelection")["open"].get<std::vector<int>>(), c.levels);
    }
}

TEST(PackList, ALockedCardOnlyClicks) {
    Player run(Progress(60));
    run.OpenPacks();
    // Counted after the list has opened, so that click sounds made on the way here stay out of the
    // difference checked below.
    const std::size_t clicks = run.Clicks();
    run.h->click(run.Card(1));
    run.h->wait(0.6);
    EXPECT_EQ(run.Panels(), std::vector<std::string>{"PackSelection"});
    EXPECT_EQ(ControlPlayerUser::Instance->player.Packselected, 0);
    EXPECT_EQ(run.Clicks(), clicks + 1);
    EXPECT_TRUE(run.h->logged("pack click1"));
}

TEST(PackList, ACardShowsItsPacksStarsRangeAndOnceEveryLevelIsWonItsMark) {
    struct Case {
        std::vector<int> won;  // 3 stars each
        const char* stars;
        bool complete;
    };
    // Three stars a level make 60 * 3 = 180 for a full pack and 59 * 3 = 177 with one level unwon.
    // The highest open level stays 61 throughout, so the mark has to follow the results and not
    // the unlocking.
    const Case cases[] = {
        {Range(1, 60), "180/180", true},
        {Range(1, 59), "177/180", false},
        {{}, "0/180", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        Player run(Progress(61, c.won));
        run.OpenPacks();
        EXPECT_EQ(run.Text(run.Card(0, "Stars/txtTotalStart")), c.stars);
        EXPECT_EQ(run.Shown(run.Card(0, "obComplete")), c.complete);
        EXPECT_EQ(run.State("PackSelection")["packs"][0]["complete"], c.complete);
        EXPECT_FALSE(run.Shown(run.Card(1, "obComplete")));
    }
    Player run(Progress(1));
    run.OpenPacks();
    const struct {
        int pack;
        const char* name;
        const char* levels;
    } cards[] = {{0, "Sunny Meadow", "Level : 1- 60"}, {3, "Candy Town", "Level : 181- 240"}};
    // Pack 3 covers 3 * 60 + 1 = 181 to 240. It is locked at this progress, yet its card must
    // still carry its name and range.
    for (const auto& card : cards) {
        EXPECT_EQ(run.Text(run.Card(card.pack, "txtName")), card.name);
        EXPECT_EQ(run.Text(run.Card(card.pack, "txtLevel")), card.levels);
    }
}

TEST(PackList, TheBackKeyLeadsFromTheLevelsToThePacksAndFromThereHome) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back buttons");
        Player run(Progress(61));
        // Needs level 61 open, since a click on a locked card would never reach the level list.
        run.OpenLevels(1);
        // The panel matters only for the button's path; the key names no target, so the list on
        // show has to answer it.
        const auto back = [&](const char* panel) {
            if (byKey)
                run.h->key("escape");
            else
                run.h->click(std::string(panel) + "/Body/btnBack");
            run.h->wait(0.6);
        };
        back(kLevels);
        EXPECT_EQ(run.Panels(), std::vector<std::string>{"PackSelection"});
        EXPECT_FALSE(run.Shown("UICanvas/Home"));
        back(kPacks);
        EXPECT_TRUE(run.Panels().empty());
        EXPECT_TRUE(run.Shown("UICanvas/Home"));
        EXPECT_EQ(run.Dump()["screen"], "home");
        // On the home page the back key is the quit confirmation's again.
        run.h->key("escape");
        EXPECT_EQ(run.Panels(), std::vector<std::string>{"QuitGame"});
    }
}
