// tapcard against the shipped first level: a card that is not on the board, or whose body cannot be
// touched, stops the run.
#include <gtest/gtest.h>

#include "board/CardView.h"
#include "board/LoadData.h"
#include "platform/scene/Node.h"
#include "support/Harness.h"

namespace {

TEST(TapCard, ACardWhoseBodyIsNotDrawnStopsTheRunAtItsLine) {
    test::Harness h({"--level", "1"});
    h.wait(5.1);  // the loading screen, then the play screen of --level
    ASSERT_NE(LoadData::Instance, nullptr);
    ASSERT_FALSE(LoadData::Instance->cardViews.empty());
    const auto& [id, view] = *LoadData::Instance->cardViews.begin();
    view->baseView->node()->setActive(false);
    try {
        h.run("wait 0\ntapcard " + std::to_string(id));
        FAIL() << "the tap was taken";
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(std::string(e.what()), "2: tapcard: card " + std::to_string(id) + " is not drawn");
    }
}

// The board's ids run from 0; one past the last is no card, and nothing is tapped.
TEST(TapCard, AnIdPastTheBoardsCardsStopsTheRunAndTapsNothing) {
    test::Harness h({"--level", "1"});
    h.wait(5.1);
    ASSERT_NE(LoadData::Instance, nullptr);
    const auto count = LoadData::Instance->gameModel.gameBroad.listCard.size();
    ASSERT_GT(count, 0u);
    const auto frame = h.engine().clock.frame();
    try {
        h.run("tapcard " + std::to_string(count));
        FAIL() << "a card past the end was tapped";
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "1: tapcard: there is no card " + std::to_string(count) +
                                             ": the board's cards are 0 to " + std::to_string(count - 1));
    }
    EXPECT_EQ(h.engine().clock.frame(), frame);
    EXPECT_TRUE(LoadData::Instance->collectionTank.listSeleted.empty());
    h.run("tapcard " + std::to_string(count - 1));  // the last card is a card: the line runs
}

}  // namespace
