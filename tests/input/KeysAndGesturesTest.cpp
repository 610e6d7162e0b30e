/*
 * Queues keys, taps, wheel and pinch from code and checks that they take effect only when
 * Stage::frame() runs. Key presses and gesture amounts then last for that single frame. Each test
 * builds its own Stage, and the order matters: queue, run a frame, then read.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

TEST(Keys, PressedOnlyInTheFrameTheKeyWentDown) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.input().queueKey("m");
    EXPECT_FALSE(stage.input().keyPressed("m"));  // queued, not yet handled
    stage.frame();
    EXPECT_TRUE(stage.input().keyPressed("m"));
    EXPECT_FALSE(stage.input().keyPressed("w"));
    // Nothing is queued for this frame, and that alone must clear the press.
    stage.frame();
    EXPECT_FALSE(stage.input().keyPressed("m"));
}

TEST(Keys, BackKeyIsEscapeAndRunsTheBackHandlersInOrder) {
    Stage stage(1080, 1920, Stage::Back::Null);
    std::vector<std::string> ran;
    stage.input().onBack.add([&] { ran.push_back("pause"); });
    const auto id = stage.input().onBack.add([&] { ran.push_back("message"); });
    stage.input().queueBack();
    stage.frame();
    EXPECT_TRUE(stage.input().keyPressed("escape"));
    // Removing by id drops only the second handler, so the next escape adds another "pause" and no
    // second "message".
    stage.input().onBack.remove(id);
    stage.input().queueKey("escape");
    stage.frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"pause", "message", "pause"}));
}

TEST(Gestures, WheelAndPinchAddUpWithinAFrameAndResetAfter) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.input().queueWheel(1);
    stage.input().queueWheel(0.5f);
    stage.input().queuePinch(-12);
    // The two wheel amounts are summed, 1 + 0.5 = 1.5.
    stage.frame();
    EXPECT_FLOAT_EQ(stage.input().wheel(), 1.5f);
    EXPECT_FLOAT_EQ(stage.input().pinch(), -12);
    stage.frame();
    EXPECT_FLOAT_EQ(stage.input().wheel(), 0);
    EXPECT_FLOAT_EQ(stage.input().pinch(), 0);
}

TEST(Gestures, QueuedTapsAreRoutedInTheInputPhase) {
    Stage stage(1080, 1920, Stage::Back::Null);
    int clicks = 0;
    ui::button(stage.canvas(), "B", Layout::stretch(), "", [&] { ++clicks; });
    stage.input().queueTap({10, 10});
    EXPECT_EQ(clicks, 0);
    stage.frame();
    EXPECT_EQ(clicks, 1);
}
