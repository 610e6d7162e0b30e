/*
 * Checks the right-button drag and the pointer position, both read after a frame and both in
 * canvas units. Drag movement is summed over the events between two frames and is zero again in a
 * frame without any. The pointer instead keeps the last position it was given.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

TEST(RightDrag, WindowDragIsHandedOutPerFrameInCanvasUnitsAndMakesNoTap) {
    Stage stage(540, 960, Stage::Back::Null);  // a window pixel is two canvas units
    int clicks = 0;
    ui::button(stage.canvas(), "Whole", Layout::stretch(), "", [&] { ++clicks; });
    auto& in = stage.input();
    in.handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    in.handleSdlEvent(mouse(SDL_MOUSEMOTION, 110, 95, SDL_BUTTON_RIGHT));
    in.handleSdlEvent(mouse(SDL_MOUSEMOTION, 130, 90, SDL_BUTTON_RIGHT));
    stage.frame();
    // The two motions add up: (100, 100) to (130, 90) is (30, -10) window pixels, doubled for the
    // canvas. The pointer is the end position doubled.
    EXPECT_EQ(in.rightDrag(), (Vec2{60, -20}));
    EXPECT_EQ(in.pointer(), (Vec2{260, 180}));
    in.handleSdlEvent(mouse(SDL_MOUSEMOTION, 125, 90, SDL_BUTTON_RIGHT));
    in.handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 125, 100, SDL_BUTTON_RIGHT));
    stage.frame();
    // From (130, 90) the button ends at (125, 100), so (-5, 10) pixels. The 10 downwards come only
    // from the release event, whose position must therefore count as movement too.
    EXPECT_EQ(in.rightDrag(), (Vec2{-10, 20}));
    // Released: later motion with no button held moves the pointer only, and the frame after sees no drag.
    in.handleSdlEvent(mouse(SDL_MOUSEMOTION, 300, 400, 0));
    stage.frame();
    EXPECT_EQ(in.rightDrag(), (Vec2{}));
    EXPECT_EQ(in.pointer(), (Vec2{600, 800}));
    EXPECT_EQ(clicks, 0);
}

TEST(RightDrag, QueuedDragMovesFromStartToEndInOneFrame) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.input().queueRightDrag({500, 900}, {380, 1000});
    stage.frame();
    EXPECT_EQ(stage.input().rightDrag(), (Vec2{-120, 100}));
    stage.frame();
    EXPECT_EQ(stage.input().rightDrag(), (Vec2{}));
}

TEST(Pointer, FollowsTapsAndHoversAndStartsInTheMiddle) {
    Stage stage(1080, 1920, Stage::Back::Null);
    EXPECT_EQ(stage.input().pointer(), (Vec2{540, 960}));
    stage.input().queueTap({100, 200});
    stage.frame();
    EXPECT_EQ(stage.input().pointer(), (Vec2{100, 200}));
    stage.input().queuePointer({700, 50});
    stage.frame();
    EXPECT_EQ(stage.input().pointer(), (Vec2{700, 50}));
}

TEST(RightDrag, LeftButtonDragStillTapsOnlyWhenShort) {
    Stage stage(1080, 1920, Stage::Back::Null);
    int clicks = 0;
    ui::button(stage.canvas(), "Whole", Layout::stretch(), "", [&] { ++clicks; });
    auto& in = stage.input();
    in.handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    // Five pixels of travel is still short enough for a tap, and the left button adds nothing to
    // the right drag.
    in.handleSdlEvent(mouse(SDL_MOUSEMOTION, 105, 100));
    in.handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 105, 100));
    stage.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(in.rightDrag(), (Vec2{}));
}
