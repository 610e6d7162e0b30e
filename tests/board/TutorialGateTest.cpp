// The first level's tutorial on the board: its three cards in colour, the arrow over the next one, taps on
// the others refused until those three are taken, and the boosters silent meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardHarness.h"
#include "FakePlayScreen.h"
#include "board/CardView.h"
#include "board/LoadData.h"
#include "hub/GameEvent.h"
#include "platform/scene/Node.h"
#include "profile/ControlPlayerUser.h"

namespace {

using namespace boardtest;

// A fresh profile opens the shipped level 1, whose last three cards (24 to 26) are the tutorial's triple.
struct TutorialGate : testing::Test {
    TutorialGate() : h(Start({"--level", "1"})), fake(std::make_unique<FakePlayScreen>()) {}
    LoadData& game() { return *h->node("GamePlay").get<LoadData>(); }
    eng::Vec3 at(int id) { return game().cardViews.at(id)->node()->worldPosition(); }
    void tap(int id) { h->run("tapcard " + std::to_string(id)); }
    std::vector<int> entered() { return Ints(Game(*h)["collectionTank"]["listSeleted"]); }

    std::unique_ptr<test::Harness> h;
    std::unique_ptr<FakePlayScreen> fake;  // made after the game and gone before it
};

void ExpectAt(const eng::Vec3& arrow, const eng::Vec3& card) {
    EXPECT_NEAR(arrow.x, card.x, 1e-4);
    EXPECT_NEAR(arrow.y, card.y, 1e-4);
}

TEST_F(TutorialGate, ASecondAfterTheBoardIsBuiltOnlyTheTriplesCardsAreInColour) {
    h->wait(0.9);
    // Each dump is kept whole: a loop over a part of a temporary would outlive it.
    const Json before = Game(*h);
    for (const Json& v : before["cardViews"]) EXPECT_FALSE(v["isShowBytuto"]) << v["id"];
    EXPECT_TRUE(fake->arrows.empty());
    h->wait(0.2);
    const Json after = Game(*h);
    for (const Json& v : after["cardViews"]) {
        const int id = v["id"];
        SCOPED_TRACE(id);
        EXPECT_EQ(v["isShowBytuto"], id >= 24);
        EXPECT_EQ(v["tint"]["r"], id >= 24 ? 255 : 152);
    }
    ASSERT_EQ(fake->arrows.size(), 1u);
    ExpectAt(fake->arrows.back(), at(26));
}

TEST_F(TutorialGate, TheLastCardsGoFirstThenTheArrowMovesOn) {
    h->wait(1.1);
    struct Step {
        int tap;
        std::vector<int> entered;
        int arrow;  // where the match check's redraw puts the arrow; -1: no card taken, no redraw
    };
    const Step steps[] = {
        {25, {}, -1},        // refused: 26 comes first
        {24, {}, -1},        // refused
        {26, {26}, 25},      // taken
        {26, {26}, -1},      // already in the tank: the gate does not count it
        {24, {26}, -1},      // still refused
        {25, {26, 25}, 24},  // taken; the arrow goes on to 24
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        const std::size_t arrows = fake->arrows.size();
        tap(s.tap);
        EXPECT_EQ(entered(), s.entered);
        h->wait(0.35);
        if (s.arrow < 0) {
            EXPECT_EQ(fake->arrows.size(), arrows);
        } else {
            ASSERT_GT(fake->arrows.size(), arrows);
            ExpectAt(fake->arrows.back(), at(s.arrow));
        }
    }
    tap(24);
    EXPECT_EQ(entered(), (std::vector<int>{26, 25, 24}));
    h->wait(0.25);
    EXPECT_TRUE(fake->nextSteps.empty());
    h->wait(0.1);
    EXPECT_TRUE(entered().empty()) << "the triple matched";
    EXPECT_EQ(fake->nextSteps, (std::vector<int>{1, 1, 1})) << "once for each card of the triple";
    // Over card 24 as it stood then, in the tank where the triple vanishes.
    EXPECT_NEAR(fake->arrows.back().y, game().listPost->child(0)->worldPosition().y, 1e-4);
    EXPECT_EQ(game().count, 3);
    EXPECT_EQ(game().clickTutorialStep, 4);
}

// The ring of a tap, counted.
struct FakeEffects : PlayEffects {
    FakeEffects() : before(PlayEffects::current) { PlayEffects::current = this; }
    ~FakeEffects() { PlayEffects::current = before; }
    void ShowParticalClick(eng::Vec3) override {}
    void ShowFxTouch(eng::Vec3) override { ++touches; }
    PlayEffects* before;
    int touches = 0;
};

TEST_F(TutorialGate, OnlyTheTriplesCardsRingWhenTappedDuringTheTutorial) {
    h->wait(1.1);
    FakeEffects effects;
    struct Case {
        int tap;
        int touches;
    };
    for (const Case c : {Case{0, 0}, Case{26, 1}}) {
        SCOPED_TRACE(c.tap);
        ASSERT_TRUE(Game(*h)["listCard"][c.tap]["canClick"]) << "a free card";
        effects.touches = 0;
        tap(c.tap);
        EXPECT_EQ(effects.touches, c.touches);
    }
}

TEST_F(TutorialGate, TheBoostersDoNothingDuringTheTutorial) {
    h->wait(1.1);
    tap(26);
    h->wait(0.4);
    const Json before = h->dump();
    for (const char* button : {"btnHint", "btnUndo", "btnShuffle"}) {
        h->click(std::string("UICanvas/GamePlayUI/Boosters/") + button);
        h->wait(0.3);
    }
    const Json after = h->dump();
    EXPECT_EQ(after["game"]["collectionTank"], before["game"]["collectionTank"]);
    EXPECT_EQ(after["game"]["listCard"], before["game"]["listCard"]);
    EXPECT_EQ(after["game"]["lastTimefunction"], 0);
    for (const char* count : {"hintCount", "undoCount", "shufflecount"})
        EXPECT_EQ(after["profile"][count], before["profile"][count]) << count;
    EXPECT_EQ(after["audio"]["oneShots"], before["audio"]["oneShots"]) << "not even the select sound";
    EXPECT_TRUE(fake->offers.empty());
}

TEST_F(TutorialGate, TheTutorialsEndTintsTheBoardByItsFreeFlags) {
    h->wait(1.1);
    ControlPlayerUser::Instance->player.IsFinishTutorial = true;
    GameEvent::Instance()->OnFinishTutorial.raise();
    const Json g = Game(*h);
    int grey = 0;
    for (const Json& v : g["cardViews"]) {
        const int id = v["id"];
        const bool free = g["listCard"][id]["canClick"];
        EXPECT_EQ(v["tint"]["r"], free ? 255 : 152) << id;
        grey += !free;
    }
    EXPECT_GT(grey, 0) << "level 1 has covered cards";
    tap(0);
    EXPECT_EQ(entered(), (std::vector<int>{0})) << "and the gate is open";
}

}  // namespace
