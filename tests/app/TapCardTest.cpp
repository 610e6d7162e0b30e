// tapcard against the shipped first level: a card whose body cannot be touched stops the run.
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

}  // namespace
