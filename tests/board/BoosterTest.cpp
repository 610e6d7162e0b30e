// The boosters as a player uses them: the buttons of the play screen, the offer when a booster is used up,
// the rewarded advertisement it leads to, and the revives of the lose panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoardHarness.h"
#include "FakePlayScreen.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "board/TileSet.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "profile/ControlPlayerUser.h"
#include "services/ServicesHarness.h"

namespace {

using namespace boardtest;

// The three buttons, what they spend, the offer's identifier and their counter of advertisements.
struct Booster {
    const char* button;
    // A pointer to member, so one table of cases can read and write whichever counter it names
    // through `Player().*b.count`.
    int PlayerUser::*count;
    int buyId;
    // The key of the counter in the dumped game state, looked up as `Game(*h)[b.watched]`.
    const char* watched;
};
const Booster kHint{"btnHint", &PlayerUser::hintCount, 1, "numberWatchHint"};
const Booster kUndo{"btnUndo", &PlayerUser::undoCount, 2, "numberWatchUndo"};
const Booster kShuffle{"btnShuffle", &PlayerUser::shufflecount, 3, "numberWatchShuffle"};

std::string Path(const Booster& b) {
    return std::string("UICanvas/GamePlayUI/Boosters/") + b.button;
}

// The instance is looked up on each call, so after Open() the next call reaches the player of the
// new run; don't hold the reference across Open().
PlayerUser& Player() {
    return ControlPlayerUser::Instance->player;
}

// Counts the clip over the whole list of one-shots in the dump, so callers take a baseline first
// and compare against it, as in `flights + 2`.
std::size_t Played(test::Harness& h, const std::string& clip) {
    const auto shots = h.dump()["audio"]["oneShots"].get<std::vector<std::string>>();
    return static_cast<std::size_t>(std::count(shots.begin(), shots.end(), clip));
}

// A level 1 of free cards in rows of nine, dealt the tutorial's fixed faces (card i shows face i / 3), the
// tutorial then marked done so that the boosters answer; the play screen is a fake that notes its calls.
struct Boosters : testing::Test {
    // Called again for each case of a loop, so each starts from a fresh game. The old fake is
    // dropped before the old harness, and the new one is made only once the new game is running.
    void Open() {
        fake.reset();
        h.reset();
        assets.map(1, FlatMap(1, 27));
        h = Start({"--assets", assets.path(), "--level", "1"});
        Player().IsFinishTutorial = true;
        fake = std::make_unique<FakePlayScreen>();
    }
    LoadData& game() { return *h->node("GamePlay").get<LoadData>(); }
    void tap(int id) { h->run("tapcard " + std::to_string(id)); }
    void taps(const std::vector<int>& ids) {
        for (int id : ids) tap(id);
    }
    void press(const Booster& b) { h->click(Path(b)); }
    // The ids of the cards in the tank in the order they went in, not grouped by face: taps 0, 1,
    // 3 and a hinted 2 read {0, 1, 3, 2}.
    std::vector<int> entered() { return Ints(Game(*h)["collectionTank"]["listSeleted"]); }
    std::string label(const Booster& b) { return h->node(Path(b) + "/Badge/Count").get<eng::Label>()->text; }

    // Declared first, so it is destroyed last and outlives the harness started on its path.
    Assets assets;
    std::unique_ptr<test::Harness> h;
    std::unique_ptr<FakePlayScreen> fake;  // made after the game and gone before it
};

TEST_F(Boosters, AHintCompletesATripleFromTheTankAndCostsOneStoredHint) {
    // First case traced: cards 0, 1, 3 show faces 0, 0, 1; the hint adds card 2, the third of face
    // 0; the three leave together and card 3 stays. A hint that finds nothing has cost 0.
    struct Case {
        const char* what;
        std::vector<int> taps;
        std::vector<int> afterHint, afterMatch;
        int cost;
    };
    // Faces: cards 0-2 are A, 3-5 B, 6-8 C, ...
    const Case cases[] = {
        {"A A B: the third A", {0, 1, 3}, {0, 1, 3, 2}, {3}, 1},
        {"B C, no pair: two more of the first slot's B", {3, 6}, {3, 6, 4, 5}, {6}, 1},
        {"an empty tank: three of the first board card's face", {}, {0, 1, 2}, {}, 1},
        {"six faces, no pair: nothing, free",
         {0, 3, 6, 9, 12, 15},
         {0, 3, 6, 9, 12, 15},
         {0, 3, 6, 9, 12, 15},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        taps(c.taps);
        h->wait(0.4);
        // Read before the press, so the expectations don't depend on how many hints a fresh player
        // is given.
        const int hints = Player().hintCount;
        press(kHint);
        h->wait(0.1);
        EXPECT_EQ(entered(), c.taps) << "the search waits 0.2 s";
        // Now 0.25 s after the press: past the search, but early enough that the completed triple
        // is still in the tank.
        h->wait(0.15);
        EXPECT_EQ(entered(), c.afterHint);
        EXPECT_EQ(Player().hintCount, hints - c.cost);
        EXPECT_EQ(label(kHint), std::to_string(hints - c.cost));
        // Now 0.6 s after the press, by when the match has emptied its three slots.
        h->wait(0.35);
        EXPECT_EQ(entered(), c.afterMatch) << "the hinted cards match as tapped ones do";
    }
}

TEST_F(Boosters, AHintThatTakesTheLastBoardCardWinsHalfASecondLater) {
    // Level 2 of one triple.
    assets.map(2, FlatMap(2, 3));
    const Profile profile = Profile::At(2);
    h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "2"} + profile.args());
    fake = std::make_unique<FakePlayScreen>();
    // Leaves card 2 as the only one on the board, so the hint has to take it.
    taps({0, 1});
    h->wait(0.4);
    press(kHint);
    h->wait(0.25);
    EXPECT_EQ(entered(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Game(*h)["isPauseRuntime"]) << "the clock stops with the win";
    // The hint acts 0.2 s after the press and the win follows half a second later, at 0.7 s. This
    // check falls at 0.65 s, the next one at 0.75 s.
    h->wait(0.4);
    EXPECT_EQ(fake->wins, 0);
    h->wait(0.1);
    EXPECT_EQ(fake->wins, 1);
}

TEST_F(Boosters, EveryButtonWaitsTwoSecondsAfterAHintOrAShuffle) {
    struct Case {
        Booster first, second;
        // Seconds between the two presses, chosen on either side of the two-second wait; an undo
        // starts no such wait, so 0.5 s is enough after it.
        double gap;
        bool secondWorks;
    };
    const Case cases[] = {
        {kHint, kShuffle, 1.5, false}, {kHint, kUndo, 1.5, false}, {kShuffle, kHint, 1.5, false},
        {kHint, kUndo, 2.1, true},     {kUndo, kUndo, 0.5, true},  {kUndo, kHint, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first.button) + " then " + c.second.button + " " + std::to_string(c.gap));
        Open();
        taps({0, 3, 6});  // A B C: a hint brings two A, an undo has a card to take back
        h->wait(0.4);
        press(c.first);
        h->wait(c.gap);
        // Read after the first booster has been paid for, since both presses may spend the same
        // counter, as in undo then undo.
        const int before = Player().*c.second.count;
        press(c.second);
        // Longer than the hint's 0.2 s search, so a hint that was accepted has already been
        // charged.
        h->wait(0.3);
        EXPECT_EQ(Player().*c.second.count, before - (c.secondWorks ? 1 : 0));
    }
}

TEST_F(Boosters, UndoTakesTheLastCardInBackToItsBoardPlaceOneAtATime) {
    Open();
    taps({0, 3});
    h->wait(0.5);
    const int undos = Player().undoCount;
    const std::size_t flights = Played(*h, "audio/fly");
    // Each pair is the card that comes back and what the tank still holds: 3 went in last and
    // returns first, then 0.
    for (const auto& [back, left] : std::vector<std::pair<int, std::vector<int>>>{{3, {0}}, {0, {}}}) {
        SCOPED_TRACE(back);
        press(kUndo);
        // Checked with no wait: the rules' state changes within the press, and only the view needs
        // the 0.75 s below to travel back.
        EXPECT_EQ(entered(), left);
        const Json g = Game(*h);
        EXPECT_FALSE(g["listCard"][back]["isRemoved"]);
        EXPECT_TRUE(g["listCard"][back]["canClick"]);
        h->wait(0.75);
        LoadData& controller = game();
        const CardData& card = controller.gameModel.gameBroad.listCard[back];
        const eng::Vec3 place =
            LoadData::GetCardPos(card, controller.asset.offset.vec(), controller.asset.layerOffset);
        eng::Node& view = *controller.cardViews.at(back)->node();
        EXPECT_NEAR(view.localPosition().x, place.x, 1e-4);
        EXPECT_NEAR(view.localPosition().y, place.y, 1e-4);
        EXPECT_EQ(view.localScale().x, 1);
        EXPECT_EQ(Game(*h)["cardViews"][back]["order"], 20 * card.layer + 1) << "the board's drawing order";
    }
    EXPECT_EQ(Player().undoCount, undos - 2);
    EXPECT_EQ(Played(*h, "audio/fly"), flights + 2);
    press(kUndo);
    EXPECT_EQ(Player().undoCount, undos - 2) << "an empty tank costs nothing";
}

TEST_F(Boosters, AReviveTakesTheLastThreeCardsBackAndTheGameGoesOn) {
    struct Case {
        const char* how;
        // Points at one of the panel's callbacks, so the same steps run for both ways of paying
        // for the revive.
        std::function<void()> FakePlayScreen::Loose::*revive;
        int revivesByAds;
    };
    const Case cases[] = {{"advertisement", &FakePlayScreen::Loose::onReviveAds, 1},
                          {"coins", &FakePlayScreen::Loose::onReviveMoney, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Open();
        // One card of each of seven faces (0 to 6): nothing matches, the tank fills up and the
        // game is lost.
        taps({0, 3, 6, 9, 12, 15, 18});
        h->wait(0.6);
        ASSERT_EQ(fake->looses.size(), 1u);
        EXPECT_EQ(fake->looses[0].numberWatchAds, 0);
        (fake->looses[0].*c.revive)();
        Json g = Game(*h);
        // Seven cards less the last three in, 12, 15 and 18, leaves four.
        EXPECT_EQ(entered(), (std::vector<int>{0, 3, 6, 9}));
        for (int id : {12, 15, 18}) EXPECT_FALSE(g["listCard"][id]["isRemoved"]) << id;
        EXPECT_FALSE(g["isLoose"]);
        EXPECT_FALSE(g["isPauseRuntime"]);
        EXPECT_EQ(g["numberReviveWatchAds"], c.revivesByAds);
        const float clock = g["currentPlaytime"];
        h->wait(1);
        EXPECT_GT(Game(*h)["currentPlaytime"].get<float>(), clock + 0.9f) << "the clock runs again";
        // Card 1 shows the same face as card 0 in the tank; that makes a pair, not a triple, so
        // the count goes from four to five.
        tap(1);
        EXPECT_EQ(entered().size(), 5u) << "taps are taken again";
    }
}

TEST_F(Boosters, AUsedUpBoosterOffersAnAdvertisementThreeTimesAGame) {
    for (const Booster& b : {kHint, kUndo, kShuffle}) {
        SCOPED_TRACE(b.button);
        Open();
        Player().*b.count = 0;
        // The offer carries the requests made before it, so the four rounds see 0, 1, 2 and 3, and
        // the counter ends at 4 although no advertisement was ready.
        for (int k = 0; k < 4; ++k) {
            press(b);
            ASSERT_EQ(fake->offers.size(), static_cast<std::size_t>(k + 1));
            EXPECT_EQ(fake->offers[k].BuyID, b.buyId);
            EXPECT_EQ(fake->offers[k].numberWatchAds, k) << "the offer's advertisement goes after three";
            fake->offers[k].OnBuyPack(0);  // the advertisement; none is ready
            EXPECT_EQ(label(b), "+");
            h->wait(0.05);
            // Only the messages of earlier rounds are there at 0.05 s; this round's has arrived by
            // 0.15 s.
            EXPECT_EQ(fake->messages.size(), static_cast<std::size_t>(k)) << "the message waits 0.1 s";
            h->wait(0.1);
            ASSERT_EQ(fake->messages.size(), static_cast<std::size_t>(k + 1));
            EXPECT_EQ(fake->messages[k], "Ads is not available yet!");
            h->wait(2);
        }
        EXPECT_EQ(Game(*h)[b.watched], 4);
        EXPECT_EQ(Player().*b.count, 0);
    }
    // The harness still holds the last pass of the loop, the shuffle's, with one log line for each
    // of its four requests.
    EXPECT_EQ(CountLogged(*h, "Show quang cao cho shuffle"), 4u);
}

TEST_F(Boosters, AnOfferClosedWithoutAChoiceAsksForNoAdvertisement) {
    for (const Booster& b : {kHint, kUndo, kShuffle}) {
        SCOPED_TRACE(b.button);
        Open();
        Player().*b.count = 0;
        press(b);
        ASSERT_EQ(fake->offers.size(), 1u);
        fake->offers[0].OnBuyPack(-1);
        h->wait(0.2);
        EXPECT_EQ(label(b), "+");
        EXPECT_EQ(Game(*h)[b.watched], 0);
        EXPECT_TRUE(fake->messages.empty());
        // Only the hint's offer logs this line on closing. The names compare as pointers, which
        // holds because the loop's copies keep the pointer of the original.
        EXPECT_EQ(h->logged("Close binh thuong"), b.button == kHint.button);
    }
}

TEST(BoosterAds, AHintPaidForByAnAdvertisementCostsNoStoredHint) {
    using namespace servicestest;
    struct Case {
        // Seconds the advertisement plays before it is closed: 16 earns the hint, 3 does not.
        double watched;
        std::vector<int> entered;
    };
    for (const Case& c : {Case{16, {0, 1, 2}}, Case{3, {}}}) {
        SCOPED_TRACE(c.watched);
        Assets assets;
        assets.map(1, FlatMap(1, 27));
        ServicesRun run(Json{{"advertising", Advertising()}}, {"--assets", assets.path(), "--level", "1"});
        run->wait(kStartUp);
        Player().IsFinishTutorial = true;
        // With none stored, the press leads to the offer instead of spending a hint.
        Player().hintCount = 0;
        // Declared after the run, so it is destroyed before it, the order the fixture keeps too.
        FakePlayScreen fake;
        run->click(Path(kHint));
        ASSERT_EQ(fake.offers.size(), 1u);
        fake.offers[0].OnBuyPack(0);
        ASSERT_TRUE(run.covered("Rewarded"));
        run->wait(c.watched);
        run->click("HouseAds/Rewarded/Card/btnClose");
        run->wait(0.3);
        EXPECT_EQ(Ints(Game(*run)["collectionTank"]["listSeleted"]), c.entered);
        EXPECT_EQ(Player().hintCount, 0);
        // The request counts in both cases, even when the advertisement was closed too early for
        // the reward.
        EXPECT_EQ(Game(*run)["numberWatchHint"], 1);
    }
}

TEST_F(Boosters, AShuffleDealsTheBoardsFacesAgainAndLeavesTheTankAlone) {
    Open();
    taps({0, 3});
    h->wait(0.5);
    const Json before = Game(*h);
    // Faces of the cards still on the board, in card order. The tank doesn't change during the
    // shuffle, so the same position in both lists is the same card.
    const auto boardFaces = [](const Json& cards) {
        std::vector<int> faces;
        for (const Json& c : cards)
            if (!c["isRemoved"]) faces.push_back(c["index"]);
        return faces;
    };
    const int shuffles = Player().shufflecount;
    const std::size_t sounds = Played(*h, "audio/Shuffle");
    press(kShuffle);
    EXPECT_EQ(Played(*h, "audio/Shuffle"), sounds + 1);
    h->wait(3);
    const Json after = Game(*h);
    // One sound comes with the press and a second one by the end of the three seconds.
    EXPECT_EQ(Played(*h, "audio/Shuffle"), sounds + 2);
    EXPECT_EQ(Player().shufflecount, shuffles - 1);
    EXPECT_EQ(after["collectionTank"], before["collectionTank"]);
    for (int id : {0, 3}) EXPECT_EQ(after["listCard"][id]["index"], before["listCard"][id]["index"]);
    std::vector<int> was = boardFaces(before["listCard"]), is = boardFaces(after["listCard"]);
    EXPECT_NE(is, was) << "dealt again";
    // Unsorted, the lists show that the faces moved between cards; sorted, that none was added or
    // lost.
    std::sort(was.begin(), was.end());
    std::sort(is.begin(), is.end());
    EXPECT_EQ(is, was) << "the same faces";
    // Every board card shows its new face, white (all are free), back at its place.
    LoadData& controller = game();
    for (const CardData& card : controller.gameModel.gameBroad.listCard) {
        // The two tapped cards are in the tank, so their views are not at a board place.
        if (card.isRemoved) continue;
        SCOPED_TRACE(card.uniqueId);
        const CardView& view = *controller.cardViews.at(card.uniqueId);
        EXPECT_EQ(view.view->texture, controller.currentTileSet->Face(card.index));
        EXPECT_EQ(after["cardViews"][card.uniqueId]["tint"]["r"], 255);
        const eng::Vec3 place =
            LoadData::GetCardPos(card, controller.asset.offset.vec(), controller.asset.layerOffset);
        EXPECT_NEAR(view.node()->localPosition().x, place.x, 1e-4);
    }
}

TEST_F(Boosters, AUseIsStoredAtOnceSoARunThatDiesKeepsIt) {
    for (const Booster& b : {kHint, kUndo, kShuffle}) {
        SCOPED_TRACE(b.button);
        Open();
        Player().hintCount = Player().undoCount = Player().shufflecount = 5;
        // Gives the undo a card to take back; without one it would cost nothing.
        tap(0);
        h->wait(0.4);
        press(b);
        h->wait(0.3);
        // The fake has to be gone before the game it was made for, and the restart replaces that
        // game.
        fake.reset();
        h->restart();
        h->wait(kStartUp);
        const Json profile = h->dump()["profile"];
        for (const Booster& other : {kHint, kUndo, kShuffle}) {
            // Turns the pointer to member back into the profile's key; the booster used must read
            // 4 and the other two still 5.
            const char* field = other.count == &PlayerUser::hintCount   ? "hintCount"
                                : other.count == &PlayerUser::undoCount ? "undoCount"
                                                                        : "shufflecount";
            EXPECT_EQ(profile[field], other.button == b.button ? 4 : 5) << field;
        }
    }
}

}  // namespace
