/*
 * Plays whole games through the harness and checks how the board deals, takes taps, matches
 * triples, keeps time and ends a level. Commands go in as text through run, wait moves the game's
 * time on, and the state comes back as a JSON snapshot that has to be fetched again after each
 * step. FreshLevelOne gives known faces, so a test can pick its triples by id, while WonLevelTwo
 * gives a three-card board that three taps win. Many checks sit just before and just after a
 * delay, 0.3 s for a match and 0.5 s for the end of a level, so changing a wait can move a check
 * out of its window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "BoardHarness.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/rules/GameBroad.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "progression/GameWin.h"
#include "shell/UICanvas.h"
#include "shell/kit/GameUtils.h"

namespace {

using namespace boardtest;

// Level 1 of the test: 27 free cards, so on a fresh profile card i shows the fixed face i / 3, in every game
// of the run. The tutorial is left out of the tank's tests: its panel is finished and taken off the canvas
// (the profile's flag left unset, so that a replay deals the fixed faces again), and its gate let go, as
// after its three taps, so any free card can be tapped.
struct FreshLevelOne : testing::Test {
    // The map has to be written before Start, which loads the level at once. The flag is cleared
    // after FinishTutoNoaction, because the other order would leave the tutorial finished and the
    // next replay would no longer deal the fixed faces.
    FreshLevelOne() {
        assets.map(1, FlatMap(1, 27));
        h = Start({"--assets", assets.path(), "--level", "1"});
        UICanvas::Instance->FinishTutoNoaction();
        UICanvas::Instance->tutorial = {};
        ControlPlayerUser::Instance->player.IsFinishTutorial = false;
        h->node("GamePlay").get<LoadData>()->count = 3;
    }
    // Taps use up next to no game time: the triple test makes three of them and still finds its
    // clock within 0.02 s of the waits alone. Several taps in a row therefore count as
    // simultaneous against the match and end delays.
    void tap(int id) { h->run("tapcard " + std::to_string(id)); }
    // Takes a new snapshot at each call, so it can be called again after a tap without holding on
    // to stale state.
    Json tank() { return Game(*h)["collectionTank"]; }

    // Declared before the harness, so it is destroyed after it and outlives the game that was
    // started on its path.
    Assets assets;
    std::unique_ptr<test::Harness> h;
};

// The list covers the whole run and grows at the end, so back() is the latest sound. A test about
// one action has to compare sizes before and after it, or count one name.
std::vector<std::string> OneShots(test::Harness& h) {
    return h.dump()["audio"]["oneShots"].get<std::vector<std::string>>();
}

// Started without --level, the game waits on the home page, and without --assets it deals the
// shipped level 1.
TEST(GameStart, AFreshProfileOpensLevelOneWithTheFixedFaces) {
    auto h = Start({});
    EXPECT_EQ(h->dump()["screen"], "home");
    h->run("click UICanvas/Home/btnPlay");
    const Json d = h->dump();
    EXPECT_EQ(d["screen"], "play");
    const Json& cards = d["game"]["listCard"];
    ASSERT_EQ(cards.size(), 27u);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(cards[i]["index"], GameBroad::InitTutorialOrder[i]) << "card " << i;
    // The budget is three seconds a card: 27 cards give 81 s, as the three cards of level 2 give 9
    // s further down.
    EXPECT_EQ(d["game"]["numberTiles"], 27);
    EXPECT_FLOAT_EQ(d["game"]["timeForThisRound"].get<float>(), 81);
    EXPECT_FALSE(d["profile"]["IsFinishTutorial"]) << "no tutorial panel yet to finish it";
}

TEST(GameStart, AProfilePastTheTutorialDealsTriplesPerGroupInOneWindowOfNineFaces) {
    // Three interleaved dealing groups of nine cards.
    Assets assets;
    MapData map = FlatMap(4, 27);
    // Cards 0, 1, 2, 3 get groups 5, 2, 9, 5 and so on, so neighbours never share a group. Each
    // group still holds nine cards, a multiple of three, without which the map would be rejected.
    for (int i = 0; i < 27; ++i) map.Positions[i].view = i % 3 == 0 ? 5 : i % 3 == 1 ? 2 : 9;
    assets.map(4, map);
    // Faces past the tutorial are dealt at random; fixed seeds try several deals and keep the test
    // repeatable.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        const Profile profile = Profile::At(4);
        auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "4", "--seed",
                                                std::to_string(seed)} +
                       profile.args());
        const Json cards = Game(*h)["listCard"];
        ASSERT_EQ(cards.size(), 27u);
        std::map<int, std::map<int, int>> byGroup;  // group -> face -> cards
        // Both start outside the range of faces, so the first card replaces them.
        int lo = 99, hi = -1;
        for (const Json& c : cards) {
            const int face = c["index"];
            ++byGroup[c["viewIndex"].get<int>()][face];
            lo = std::min(lo, face);
            hi = std::max(hi, face);
        }
        EXPECT_GE(lo, 0);
        EXPECT_LE(hi, 17);
        // With lo at 4, for example, hi may be at most 12. The window spans all groups together,
        // while the triples are counted for each group on its own.
        EXPECT_LE(hi - lo, 8) << "one window of nine faces";
        for (const auto& [group, faces] : byGroup)
            for (const auto& [face, n] : faces) EXPECT_EQ(n % 3, 0) << "group " << group << " face " << face;
        EXPECT_TRUE(h->dump()["profile"]["IsFinishTutorial"]);
    }
}

// Without --level the run stops at the home page, which lets the flag be read both before and
// after the game starts.
TEST(GameStart, AnUnfinishedTutorialPastLevelOneIsMarkedFinishedAtTheNextStart) {
    Assets assets;
    assets.map(3, FlatMap(3, 9));
    const Profile profile(R"({"IsFinishTutorial":false,"MaxLevelUnlockted":3,"LevelSelected":3})");
    auto h = Start(std::vector<std::string>{"--assets", assets.path()} + profile.args());
    EXPECT_EQ(h->dump()["profile"]["IsFinishTutorial"], false) << "not before a game starts";
    h->run("click UICanvas/Home/btnPlay");
    EXPECT_EQ(h->dump()["profile"]["IsFinishTutorial"], true);
}

TEST(Taps, ATapOnACoveredCardPlaysTheSelectSoundAndChangesNothing) {
    // Level 1 of the shipped maps: card 1 lies under the second layer.
    auto shipped = Start({"--level", "1"});
    shipped->wait(1);
    const Json before = Game(*shipped);
    // Guards the premise: if card 1 of the shipped map were free, the tap would be a normal one
    // and the checks below would mean nothing.
    ASSERT_FALSE(before["listCard"][1]["canClick"]);
    const auto sounds = OneShots(*shipped).size();
    shipped->run("tapcard 1");
    const Json after = Game(*shipped);
    EXPECT_EQ(after["listCard"], before["listCard"]);
    EXPECT_EQ(after["collectionTank"], before["collectionTank"]);
    const auto shots = OneShots(*shipped);
    ASSERT_EQ(shots.size(), sounds + 1);
    EXPECT_EQ(shots.back(), "audio/audioSelect");
}

TEST_F(FreshLevelOne, CardsStandInTheTankNextToTheirEqualFaces) {
    // listSeleted keeps the order of the taps and listOrder the order of the slots. In the second
    // case card 4 has face 1, like card 3, so it is put in right after 3 and pushes card 6 one
    // slot on. No case reaches three of a face, so no match interferes.
    struct Case {
        std::vector<int> taps;  // faces are id / 3
        std::vector<int> listSeleted, listOrder;
    };
    const Case cases[] = {
        {{0, 3, 1}, {0, 3, 1}, {0, 1, 3}},                    // A B, then A: A A B
        {{0, 1, 3, 6, 4}, {0, 1, 3, 6, 4}, {0, 1, 3, 4, 6}},  // A A B C, then B: A A B B C
        {{0, 3, 6, 9}, {0, 3, 6, 9}, {0, 3, 6, 9}},           // A B C, then D: at the end
    };
    for (const Case& c : cases) {
        // Empties the tank for the next case; the faces stay the same, so the ids keep their
        // meaning.
        h->node("GamePlay").get<LoadData>()->ReplayGame();
        h->wait(1);
        for (int id : c.taps) tap(id);
        EXPECT_EQ(Ints(tank()["listSeleted"]), c.listSeleted);
        EXPECT_EQ(Ints(tank()["listOrder"]), c.listOrder);
    }
}

TEST_F(FreshLevelOne, ATripleLeaves0Point3SecondsAfterItFormedAndGivesThreeSecondsBack) {
    // The clock needs more than three seconds on it, or the time given back would be cut off at
    // zero and the sum below would not hold.
    h->wait(10);
    const float before = Game(*h)["currentPlaytime"];
    tap(0);
    tap(1);
    tap(2);
    // The two waits straddle the delay: at 0.25 s the triple is still in the tank, at 0.35 s it is
    // gone.
    h->wait(0.25);
    EXPECT_EQ(Ints(tank()["listSeleted"]), (std::vector<int>{0, 1, 2}));
    h->wait(0.1);
    const Json g = Game(*h);
    EXPECT_TRUE(g["collectionTank"]["listSeleted"].empty());
    EXPECT_TRUE(g["collectionTank"]["listOrder"].empty());
    // From about 10 s the clock runs on 0.35 s and the match takes 3 s off, which leaves about
    // 7.35 s.
    EXPECT_NEAR(g["currentPlaytime"].get<float>(), before + 0.35f - 3, 0.02);
    for (int id : {0, 1, 2}) EXPECT_TRUE(g["listCard"][id]["isRemoved"]);
    const auto shots = OneShots(*h);
    EXPECT_EQ(std::count(shots.begin(), shots.end(), "audio/audioMatch"), 3);
    h->wait(0.5);
    for (int id : {0, 1, 2}) EXPECT_EQ(Game(*h)["cardViews"][id]["scale"], 0) << "shrunk away";
}

// Measured from the third tap, the triple leaves at 0.3 s, the positions are read at 0.45 s, and
// by 0.65 s the cards must have shrunk to nothing. Slower shrinking would break the last check and
// faster shrinking the one for a scale above zero.
TEST_F(FreshLevelOne, MatchedCardsStillOnTheirWayGlideOnToTheClosedUpSlotsWhileTheyShrink) {
    h->wait(1);
    tap(0);
    h->wait(0.1);
    tap(1);
    h->wait(0.1);
    tap(2);  // every tank card glides until 0.5 s; the triple leaves at 0.3 s
    h->wait(0.45);
    // Each matched card leaves the tank in turn and the tank closes up after each: the later ones follow
    // the first into slot 0 instead of stopping in mid-air.
    LoadData* controller = h->node("GamePlay").get<LoadData>();
    // Positions are read from the live nodes, since the target is where the first slot stands in
    // the world.
    const eng::Vec3 slot0 = controller->listPost->child(0)->worldPosition();
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        eng::Node& card = *controller->cardViews.at(id)->node();
        EXPECT_NEAR(card.worldPosition().x, slot0.x, 0.01);
        EXPECT_NEAR(card.worldPosition().y, slot0.y, 0.01);
        // Without this the position checks could pass on cards that had already vanished, where
        // the path no longer shows.
        EXPECT_GT(card.worldScale().x, 0) << "still shrinking";
    }
    h->wait(0.2);
    for (int id : {0, 1, 2}) EXPECT_EQ(Game(*h)["cardViews"][id]["scale"], 0) << "shrunk away, card " << id;
}

TEST(Taps, OnlyTheFirstThreeOfAFaceInEntryOrderMatch) {
    // 27 free cards dealt at random: nine triples of nine faces, so some face comes twice.
    Assets assets;
    assets.map(5, FlatMap(5, 27));
    const Profile profile = Profile::At(5);
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "5"} + profile.args());
    std::map<int, std::vector<int>> byFace;
    const Json cards = Game(*h)["listCard"];
    for (const Json& c : cards) byFace[c["index"]].push_back(c["uniqueId"]);
    // Cards of a face come in threes, so a face dealt twice has at least six. Were each of the
    // nine faces dealt just once, the search would find nothing and the assertion below would stop
    // the test before it reads past the end.
    const auto six =
        std::find_if(byFace.begin(), byFace.end(), [](const auto& f) { return f.second.size() >= 6; });
    ASSERT_NE(six, byFace.end());
    // Four of that face, in falling id order: entry order, not id order, decides.
    std::vector<int> four(six->second.rbegin(), six->second.rbegin() + 4);
    for (int id : four) h->run("tapcard " + std::to_string(id));
    h->wait(0.4);
    // Had the face the ids 2, 5, 9, 14, 20 and 26, the taps would be 26, 20, 14, 9. The first
    // three to enter leave and 9 stays; matching by lowest id would leave 26 instead.
    EXPECT_EQ(Ints(Game(*h)["collectionTank"]["listSeleted"]), (std::vector<int>{four[3]}));
}

TEST_F(FreshLevelOne, AMatchedCardShrinkingAwayTakesNoTap) {
    tap(0);
    tap(1);
    tap(2);
    // This is 0.1 s after the match, and the assertion confirms that the card is still visible
    // when it is tapped again.
    h->wait(0.4);
    ASSERT_GT(Game(*h)["cardViews"][0]["scale"].get<float>(), 0) << "still shrinking";
    tap(0);
    // A card wrongly taken back would still be in the tank after this wait, since a single card
    // forms no triple.
    h->wait(0.4);
    EXPECT_TRUE(tank()["listSeleted"].empty());
}

TEST_F(FreshLevelOne, ATapOnACardThatDoesNotExistIsLoggedAndIgnored) {
    const Json before = Game(*h);
    // Calls the controller directly, so that an id beyond the 27 cards is sure to reach its own
    // check.
    h->node("GamePlay").get<LoadData>()->OnCardClick(99);
    EXPECT_TRUE(h->logged("cnull nè"));
    EXPECT_EQ(Game(*h)["listCard"], before["listCard"]);
    EXPECT_EQ(Game(*h)["collectionTank"], before["collectionTank"]);
}

TEST_F(FreshLevelOne, AMatchGivesTimeBackButNeverBelowZero) {
    // The match comes at about 2.2 s, and 2.2 - 3 would be negative. The clock is set to 0 instead
    // and runs on for the remaining 0.05 s of the wait.
    h->wait(1.9);
    tap(0);
    tap(1);
    tap(2);
    h->wait(0.35);
    EXPECT_NEAR(Game(*h)["currentPlaytime"].get<float>(), 0.05f, 0.02) << "from 0 at the match on";
}

TEST_F(FreshLevelOne, ASeventhCardWithoutATripleLosesAtOnceAndTheLoseBannerFollows0Point5SecondsLater) {
    // Ids that are multiples of three all have different faces, so these six cards fill six slots
    // without even a pair.
    for (int id : {0, 3, 6, 9, 12, 15}) tap(id);
    EXPECT_FALSE(Game(*h)["isLoose"]);
    tap(18);
    Json g = Game(*h);
    EXPECT_TRUE(g["isLoose"]);
    EXPECT_FALSE(g["isPauseRuntime"]) << "the lose sequence stops the clock";
    tap(21);
    EXPECT_EQ(Game(*h)["collectionTank"]["listSeleted"].size(), 7u) << "taps after the loss are ignored";
    // The panel is checked at 0.45 s and again at 0.55 s, on either side of the half second.
    h->wait(0.45);
    EXPECT_TRUE(h->dump()["panels"].empty());
    h->wait(0.1);
    EXPECT_EQ(h->dump()["panels"], Json::array({"GameLoose"}));
    EXPECT_TRUE(Game(*h)["isPauseRuntime"]);
    const auto shots = OneShots(*h);
    EXPECT_EQ(shots.back(), "audio/audioLoose");
    EXPECT_EQ(h->dump()["analytics"].back()["params"]["level_show_Loose"], "Map1");
}

TEST_F(FreshLevelOne, AFullTankWithATripleWaitingIsNoLossAndAnEighthCardSitsOnTheLastSlot) {
    // The seventh card, 2, completes face 0, and the tank reads 0, 1, 2, 3, 6, 9, 12. It is full,
    // but the triple is due to leave, so the game goes on.
    for (int id : {0, 3, 6, 9, 12, 1, 2}) tap(id);
    EXPECT_FALSE(Game(*h)["isLoose"]);
    EXPECT_TRUE(h->logged("count =3 nè"));
    // Tapped within the 0.3 s before the triple leaves, so it enters a tank that already holds
    // seven cards.
    tap(15);
    Json g = Game(*h);
    EXPECT_EQ(g["collectionTank"]["listOrder"].size(), 8u);
    EXPECT_FALSE(g["isLoose"]);
    h->wait(0.35);
    g = Game(*h);
    EXPECT_EQ(Ints(g["collectionTank"]["listOrder"]), (std::vector<int>{3, 6, 9, 12, 15}));
    h->wait(0.3);
    // The tank has closed up to the left: its cards stand in slot order from the first slot on.
    const Json settled = Game(*h)["cardViews"];
    // Comparing each card with the one before it proves the order and also that no two cards share
    // a slot.
    const float first = settled[3]["rect"]["x"];
    float last = first;
    for (int id : {6, 9, 12, 15}) {
        EXPECT_GT(settled[id]["rect"]["x"].get<float>(), last);
        last = settled[id]["rect"]["x"];
    }
    EXPECT_LT(first, 200) << "slot 0 is at the left end";
}

TEST_F(FreshLevelOne, TheReplayButtonOfTheLosePanelStartsTheLevelAgainOnceThePanelHasSlidAway) {
    for (int id : {0, 3, 6, 9, 12, 15, 18}) tap(id);
    h->wait(0.6);
    // One run call takes several commands, a line each.
    h->run("click UICanvas/GameLoose/Body/btnReplay\nwait 0.3");
    const Json d = h->dump();
    EXPECT_TRUE(d["panels"].empty());
    EXPECT_FALSE(d["game"]["isLoose"]);
    EXPECT_FALSE(d["game"]["isPauseRuntime"]);
    EXPECT_TRUE(d["game"]["collectionTank"]["listSeleted"].empty());
    // Of the 0.3 s waited since the click, less than 0.1 s is on the new clock: the level begins
    // only when the panel has gone, not at the click.
    EXPECT_LT(d["game"]["currentPlaytime"].get<float>(), 0.1f) << "the clock started again with the level";
}

TEST_F(FreshLevelOne, EveryBoardEntryPlaysTheShuffleSound) {
    // Reads the list again at each call; a stored copy would miss the second sound. The first one
    // comes from the start made by the fixture.
    auto count = [&] {
        const auto s = OneShots(*h);
        return std::count(s.begin(), s.end(), "audio/Shuffle");
    };
    EXPECT_EQ(count(), 1);
    h->node("GamePlay").get<LoadData>()->ReplayGame();
    EXPECT_EQ(count(), 2);
}

TEST_F(FreshLevelOne, StarsFallWithElapsedTimeOnAnEightyOneSecondBudget) {
    struct Case {
        double elapsed;
        int stars;
    };
    // 27 cards: 81 s; three stars above 70 % left (until 24.3 s), two above 45 %, one above 20 %.
    const Case cases[] = {{24.2, 3}, {24.4, 2}, {44.5, 2}, {44.6, 1}, {64.7, 1}, {64.9, 0}, {120, 0}};
    // The clock may already have moved during the start, so the first wait is shortened by that
    // amount. Later waits cover just the difference between two cases.
    const double start = Game(*h)["currentPlaytime"].get<float>();
    double at = start;
    for (const Case& c : cases) {
        h->wait(c.elapsed - at);
        at = c.elapsed;
        const Json g = Game(*h);
        EXPECT_EQ(g["currentStart"], c.stars) << "at " << c.elapsed << " s";
        // Counts the lit stars on the screen, so that the display is held to the same number as
        // the game's own state.
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            shown +=
                h->node("UICanvas/GamePlayUI/Hud/sliderTime/Star" + std::to_string(i) + "/On").activeSelf();
        EXPECT_EQ(shown, c.stars);
    }
    // By now 120 s have passed on a budget of 81 s: running out of time costs the stars but does
    // not end the game.
    EXPECT_FALSE(Game(*h)["isPauseRuntime"]) << "the clock has no limit";
}

TEST(GameEnd, EmptyingTheBoardStopsTheClockAndTheWinFollows0Point5SecondsLater) {
    Assets assets;
    assets.map(2, FlatMap(2, 3));
    const Profile profile = Profile::At(2);
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "2"} + profile.args());
    h->wait(1);
    for (int id : {0, 1, 2}) h->run("tapcard " + std::to_string(id));
    // The clock stops with the last tap, when the board is empty, and not with the match 0.3 s
    // later or the banner.
    EXPECT_TRUE(Game(*h)["isPauseRuntime"]);
    EXPECT_EQ(Game(*h)["collectionTank"]["listSeleted"].size(), 3u) << "the last triple still waits";
    h->wait(0.45);
    EXPECT_TRUE(h->dump()["panels"].empty());
    h->wait(0.1);
    const Json d = h->dump();
    EXPECT_EQ(d["panels"], Json::array({"GameWin"}));
    EXPECT_TRUE(d["game"]["collectionTank"]["listSeleted"].empty()) << "matched behind the banner";
}

// Winning level 2 (three cards, a budget of 9 s) at once, on a profile with level 2 open.
struct WonLevelTwo : testing::Test {
    // The three maps hold 3, 6 and 9 cards, so numberTiles alone tells which level was loaded.
    WonLevelTwo() {
        assets.map(2, FlatMap(2, 3));
        assets.map(3, FlatMap(3, 6));
        assets.map(4, FlatMap(4, 9));
        h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "2"} + profile.args());
        h->wait(1);
    }
    void win() {
        for (int id : {0, 1, 2}) h->run("tapcard " + std::to_string(id));
    }
    // Reads what was written to the preferences, not the profile in memory, so a save that did not
    // happen shows up as a difference.
    PlayerUser stored() { return eng::readJson<PlayerUser>(h->engine().prefs->getString("DataPlayer")); }

    Assets assets;
    // Initialised before the constructor's body runs, which passes its arguments to Start.
    Profile profile = Profile::At(2);
    std::unique_ptr<test::Harness> h;
};

TEST_F(WonLevelTwo, TheResultIsRecordedWithCoinsAndTheNextLevelAndSavedAtOnce) {
    win();
    h->wait(0.6);
    const Json p = h->dump()["profile"];
    ASSERT_EQ(p["listResult"].size(), 1u);
    // timePlay is the level's budget of 9 s, although the board was emptied about one second into
    // the game.
    EXPECT_EQ(p["listResult"][0], (Json{{"mapID", 2}, {"star", 3}, {"timePlay", 9.0}, {"score", 9}}));
    EXPECT_EQ(p["coint"], 130) << "a first win with three stars";
    EXPECT_EQ(p["LevelSelected"], 3);
    EXPECT_EQ(p["MaxLevelUnlockted"], 3);
    // Both sides are read into a PlayerUser, so values are compared and not the layout of the JSON
    // text.
    EXPECT_EQ(stored(), eng::readJson<PlayerUser>(p.dump())) << "saved right after the level ended";
    EXPECT_EQ(h->dump()["analytics"].back(),
              (Json{{"name", "amount_user_lv_completed"}, {"params", {{"level_complete", "Map2"}}}}));
    // The label reaches its final text only when the count has ended. It shows the gain and not
    // the total: 30 of the 130 coins.
    h->wait(GameWin::kCountSeconds);  // the coins count up
    EXPECT_EQ(h->node("UICanvas/GameWin/Body/Coin/txtCoin").get<eng::Label>()->text, "+30");
    EXPECT_EQ(h->node("UICanvas/GameWin/Body/txtTitle").get<eng::Label>()->text, "Level 2");
}

TEST_F(FreshLevelOne, AWinSurvivesAKillRightAfterIt) {
    // No wait is needed between the taps. In id order there is a waiting triple whenever the tank
    // holds seven cards or more, so it can grow past seven without a loss.
    for (int id = 0; id < 27; ++id) tap(id);
    h->wait(0.6);
    ASSERT_EQ(h->dump()["panels"], Json::array({"GameWin"}));
    h->restart();  // killed: nothing runs on the way out
    // This dump comes from the new run, so it holds just what had been saved before the kill.
    const Json p = h->dump()["profile"];
    EXPECT_EQ(p["listResult"].size(), 1u);
    EXPECT_EQ(p["MaxLevelUnlockted"], 2);
    EXPECT_EQ(p["LevelSelected"], 2);
    EXPECT_EQ(p["coint"], 130);
}

TEST_F(WonLevelTwo, NextPlaysTheFollowingLevelAndTheLevelAfterIt) {
    // The exits answer a second after the panel has slid in.
    const double usable = 0.6 + GameUtils::kInSeconds + GameWin::kExitsWait + 0.1;
    win();
    h->wait(usable);
    h->run("click UICanvas/GameWin/Body/btnNext\nwait 0.3");
    EXPECT_EQ(Game(*h)["numberTiles"], 6);
    EXPECT_EQ(h->node("UICanvas/GamePlayUI/Hud/LevelPlate/txtLevel").get<eng::Label>()->text, "3");
    h->wait(1);
    // The faces are random here, but six cards can never fill seven slots, so any order of taps
    // wins.
    for (int id : {0, 1, 2, 3, 4, 5}) h->run("tapcard " + std::to_string(id));
    h->wait(usable);
    EXPECT_EQ(h->dump()["profile"]["LevelSelected"], 4);
    h->run("click UICanvas/GameWin/Body/btnNext\nwait 0.3");
    EXPECT_EQ(Game(*h)["numberTiles"], 9);
}

TEST_F(WonLevelTwo, ASecondTapWithinTheHalfSecondCannotGrantTheLevelTwice) {
    win();
    // Both extra taps fall before the banner, when the board is already empty. If either started
    // the end of the level again, the coins, the result and the analytics event would be counted
    // twice.
    h->run("tapcard 2");  // a tank card, still on its way
    h->wait(0.1);
    h->run("tapcard 1");
    h->wait(1);
    const Json d = h->dump();
    EXPECT_EQ(d["panels"], Json::array({"GameWin"}));
    EXPECT_EQ(d["profile"]["coint"], 130);
    EXPECT_EQ(d["profile"]["LevelSelected"], 3);
    EXPECT_EQ(d["profile"]["listResult"].size(), 1u);
    EXPECT_EQ(d["analytics"].size(), 1u);
}

TEST_F(WonLevelTwo, AWinWaitingItsHalfSecondWhenANewGameStartsIsDropped) {
    win();
    // Starts a new game inside the half second; the wait after it runs past the moment when the
    // old win would have shown its banner.
    h->node("GamePlay").get<LoadData>()->ReplayGame();  // as the pause panel's replay does
    h->wait(1);
    const Json d = h->dump();
    EXPECT_TRUE(d["panels"].empty());
    EXPECT_TRUE(d["profile"]["listResult"].empty());
    EXPECT_FALSE(d["game"]["isPauseRuntime"]) << "the new game's clock runs";
    EXPECT_TRUE(h->logged("win sequence of an earlier game dropped"));
}

TEST_F(FreshLevelOne, ALossWaitingItsHalfSecondWhenANewGameStartsIsDropped) {
    for (int id : {0, 3, 6, 9, 12, 15, 18}) tap(id);
    h->node("GamePlay").get<LoadData>()->ReplayGame();
    h->wait(1);
    const Json d = h->dump();
    EXPECT_TRUE(d["panels"].empty());
    EXPECT_FALSE(d["game"]["isLoose"]);
    EXPECT_FALSE(d["game"]["isPauseRuntime"]);
    // Goes through only if the replay cleared the loss, as a lost game ignores taps.
    tap(0);
    EXPECT_EQ(Ints(tank()["listSeleted"]), (std::vector<int>{0})) << "the new game takes taps";
}

TEST_F(FreshLevelOne, AMatchCheckOfAnEarlierGameDoesNotTouchTheNewOne) {
    tap(0);
    tap(1);
    tap(2);
    h->node("GamePlay").get<LoadData>()->ReplayGame();
    tap(0);
    tap(1);
    tap(2);
    h->wait(0.1);
    EXPECT_EQ(tank()["listSeleted"].size(), 3u) << "the earlier game's check would have matched them now";
    h->wait(0.25);
    EXPECT_TRUE(tank()["listSeleted"].empty());
}

TEST(DeveloperKeys, WWinsAndMAddsTenSecondsOnlyInADevRun) {
    // The same keys are sent in both runs, so --dev is the only difference between them.
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        Assets assets;
        assets.map(2, FlatMap(2, 3));
        const Profile profile = Profile::At(2);
        std::vector<std::string> args{"--assets", assets.path(), "--level", "2"};
        if (dev) args.push_back("--dev");
        auto h = Start(args + profile.args());
        const float before = Game(*h)["currentPlaytime"];
        h->run("key m");
        // The key command itself takes one frame, 1/60 s, which is why the clock moves a little in
        // the plain run too.
        EXPECT_NEAR(Game(*h)["currentPlaytime"].get<float>() - before, dev ? 10 + 1 / 60.0f : 1 / 60.0f,
                    0.01);
        h->run("key w");
        h->wait(0.6);
        const Json d = h->dump();
        EXPECT_EQ(d["panels"], dev ? Json::array({"GameWin"}) : Json::array());
        EXPECT_EQ(d["profile"]["listResult"].size(), dev ? 1u : 0u);
        if (dev) {
            // The clock stands beyond 10 s on a budget of 9 s, so time alone would leave no star;
            // a win by key gets three regardless.
            EXPECT_EQ(d["profile"]["listResult"][0]["star"], 3);
        }
    }
}

}  // namespace
