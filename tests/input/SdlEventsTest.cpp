/*
 * Feeds hand-built SDL events to handleSdlEvent() and checks what the controls and the input state
 * make of them. Mouse positions arrive in window pixels and are scaled to the canvas, while finger
 * positions arrive as fractions of the window. Most effects are read after a frame, since that is
 * when clicks, key presses and pinches are handed out.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

namespace {
// Fields not set here stay zero, so the event counts as a first press unless the caller sets
// key.repeat.
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    return e;
}
}  // namespace

TEST(SdlEvents, ClickInWindowPixelsPressesTheControlOnTheCanvas) {
    Stage stage(540, 960, Stage::Back::Null);  // half the reference: a window pixel is two canvas units
    int clicks = 0;
    Button* b = ui::button(stage.canvas(), "btnPlay", Layout::at({0, 0}, {200, 100}, {600, 1600}), "",
                           [&] { ++clicks; });
    // Window (350, 825) is canvas (700, 1650), the middle of a button that spans 600 to 800 by
    // 1600 to 1700.
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 350, 825));
    stage.frame();
    EXPECT_TRUE(b->held());
    EXPECT_EQ(clicks, 0);  // a click is made on release
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 352, 826));
    stage.frame();
    EXPECT_FALSE(b->held());
    EXPECT_EQ(clicks, 1);
    // Canvas (200, 200) is outside the button, so the count must stay at 1.
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    stage.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(SdlEvents, SwipeIsNotATapButADragMovesASlider) {
    Stage stage(1080, 1920, Stage::Back::Null);
    int clicks = 0;
    ui::button(stage.canvas(), "Wide", Layout::at({0, 0}, {1080, 200}, {0, 0}), "", [&] { ++clicks; });
    Slider* s = ui::slider(stage.canvas(), "sliderFx", Layout::at({0, 0}, {1000, 60}, {40, 1000}), 0);
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    stage.input().handleSdlEvent(mouse(SDL_MOUSEMOTION, 600, 100));
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 600, 100));
    // The slider runs from x 40 to 1040. Pressing its left end and dragging to 540 gives (540 -
    // 40) / 1000 = 0.5.
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 40, 1030));
    stage.input().handleSdlEvent(mouse(SDL_MOUSEMOTION, 540, 1030));
    stage.frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    // The drag keeps hold of the slider beyond its end, where (2000 - 40) / 1000 = 1.96 is held at
    // 1.
    stage.input().handleSdlEvent(mouse(SDL_MOUSEMOTION, 2000, 1030));
    stage.input().handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 2000, 1030));
    stage.frame();
    EXPECT_FLOAT_EQ(s->value(), 1);
}

TEST(SdlEvents, KeysAreNamedInLowerCaseAndThePhoneBackIsEscape) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.input().handleSdlEvent(key(SDL_KEYDOWN, SDLK_w));
    stage.input().handleSdlEvent(key(SDL_KEYDOWN, SDLK_RETURN));
    stage.frame();
    EXPECT_TRUE(stage.input().keyPressed("w"));
    EXPECT_TRUE(stage.input().keyPressed("return"));
    EXPECT_TRUE(stage.input().keyHeld("w"));
    stage.input().handleSdlEvent(key(SDL_KEYUP, SDLK_w));
    int backs = 0;
    stage.input().onBack.add([&] { ++backs; });
    stage.input().handleSdlEvent(key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
    stage.frame();
    EXPECT_FALSE(stage.input().keyHeld("w"));
    EXPECT_TRUE(stage.input().keyPressed("escape"));
    EXPECT_EQ(backs, 1);
    // SDL sends repeats while a key stays down, and they must not look like new presses.
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_m);
    repeat.key.repeat = 1;
    stage.input().handleSdlEvent(repeat);
    stage.frame();
    EXPECT_FALSE(stage.input().keyPressed("m"));
}

TEST(SdlEvents, TwoFingersSpreadingMakeAPinchInScreenPixels) {
    Stage stage(1000, 2000, Stage::Back::Null);
    stage.input().handleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f));
    stage.input().handleSdlEvent(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    EXPECT_EQ(stage.input().touchCount(), 2);
    stage.input().handleSdlEvent(finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f));  // 200 -> 300 pixels apart
    stage.frame();
    EXPECT_NEAR(stage.input().pinch(), 100, 0.01);
    stage.input().handleSdlEvent(finger(SDL_FINGERMOTION, 1, 0.45f, 0.5f));  // 300 -> 250
    stage.frame();
    EXPECT_NEAR(stage.input().pinch(), -50, 0.01);
    stage.input().handleSdlEvent(finger(SDL_FINGERUP, 2, 0.7f, 0.5f));
    // One finger has no partner to measure a distance to, so even a long move makes no pinch.
    stage.input().handleSdlEvent(finger(SDL_FINGERMOTION, 1, 0.1f, 0.5f));
    stage.frame();
    EXPECT_EQ(stage.input().touchCount(), 1);
    EXPECT_FLOAT_EQ(stage.input().pinch(), 0);
}

TEST(SdlEvents, WheelScrollsByItsPreciseAmount) {
    Stage stage(1080, 1920, Stage::Back::Null);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only preciseY is set and the whole-step wheel.y stays 0, so the amount read back can come
    // from nowhere else.
    e.wheel.preciseY = -1.5f;
    stage.input().handleSdlEvent(e);
    stage.frame();
    EXPECT_FLOAT_EQ(stage.input().wheel(), -1.5f);
}
