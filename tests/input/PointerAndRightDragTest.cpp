#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

namespace {

// A mouse event of any button at a window pixel; a motion carries the buttons held in `state`.
SDL_Event mouseOf(Uint32 type, Uint8 button, Uint32 state, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

}  // namespace

TEST(RightDrag, WindowDragIsHandedOutPerFrameInCanvasUnitsAndMakesNoTap) {
    Stage stage(540, 960, Stage::Back::Null);  // a window pixel is two canvas units
    int clicks = 0;
    ui::button(stage.canvas(), "Whole", Layout::stretch(), "", [&] { ++clicks; });
    auto& in = stage.input();
    in.handleSdlEvent(mouseOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 100, 100));
    in.handleSdlEvent(mouseOf(SDL_MOUSEMOTION, 0, SDL_BUTTON_RMASK, 110, 95));
    in.handleSdlEvent(mouseOf(SDL_MOUSEMOTION, 0, SDL_BUTTON_RMASK, 130, 90));
    stage.frame();
    EXPECT_EQ(in.rightDrag(), (Vec2{60, -20}));
    EXPECT_EQ(in.pointer(), (Vec2{260, 180}));
    in.handleSdlEvent(mouseOf(SDL_MOUSEMOTION, 0, SDL_BUTTON_RMASK, 125, 90));
    in.handleSdlEvent(mouseOf(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 125, 100));
    stage.frame();
    EXPECT_EQ(in.rightDrag(), (Vec2{-10, 20}));
    // Released: later motion with no button held moves the pointer only, and the frame after sees no drag.
    in.handleSdlEvent(mouseOf(SDL_MOUSEMOTION, 0, 0, 300, 400));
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
    in.handleSdlEvent(mouseOf(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 100));
    in.handleSdlEvent(mouseOf(SDL_MOUSEMOTION, 0, SDL_BUTTON_LMASK, 105, 100));
    in.handleSdlEvent(mouseOf(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 105, 100));
    stage.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(in.rightDrag(), (Vec2{}));
}
