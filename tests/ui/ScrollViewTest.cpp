// The scroll view: a drag that starts on a button inside it scrolls instead of pressing, a flick glides on
// and stops, the wheel scrolls, neither end is passed, and what it holds is drawn and tapped only inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Build.h"
#include "platform/ui/ScrollView.h"
#include "render/Stage.h"

using namespace eng;

namespace {

// A view 600 high at y 400 to 1000 over a red backdrop, holding ten green rows of 200 (2000 in all), each
// a button that counts its presses.
struct List {
    explicit List(Stage::Back back = Stage::Back::Null) : stage(1080, 1920, back) {
        ui::image(stage.canvas(), "Backdrop", Layout::stretch(), kRed);
        view = ui::scrollView(stage.canvas(), "View", Layout::at({0.5f, 0}, {800, 600}, {0, 400}), 2000);
        for (int i = 0; i < 10; ++i) {
            Button* row = ui::button(*view->content.get(), "Row" + std::to_string(i),
                                     Layout::at({0.5f, 0}, {800, 180}, {0, 200.0f * i}), "", {}, kGreen);
            row->onClick.add([this, i] { pressed.push_back(i); });
        }
        stage.frame();
    }
    void send(Uint32 type, int x, int y) {
        stage.input().handleSdlEvent(mouse(type, x, y));
        stage.frame();
    }
    // A finger down at y0, moved to y1 over `steps` frames, held there `hold` frames (enough to lose its
    // speed) and lifted.
    void drag(int y0, int y1, int steps, int hold = 15) {
        send(SDL_MOUSEBUTTONDOWN, 540, y0);
        for (int s = 1; s <= steps; ++s) send(SDL_MOUSEMOTION, 540, y0 + (y1 - y0) * s / steps);
        for (int f = 0; f < hold; ++f) stage.frame();
        send(SDL_MOUSEBUTTONUP, 540, y1);
    }

    Stage stage;
    ScrollView* view;
    std::vector<int> pressed;
};

}  // namespace

TEST(ScrollView, ADragFromAButtonScrollsWithoutPressingItAndStopsAtBothEnds) {
    List l;
    EXPECT_FLOAT_EQ(l.view->maxOffset(), 1400);
    // A slow drag (no glide) from row 1 up by 300: the content follows the finger.
    l.drag(700, 400, 30);
    for (int i = 0; i < 30; ++i) l.stage.frame();
    EXPECT_FLOAT_EQ(l.view->offset(), 300);
    EXPECT_TRUE(l.pressed.empty()) << "a drag is no press";
    EXPECT_FALSE(l.view->content->child(1)->get<Button>()->held());

    // A short wobble is still a tap: row (300 + 610 - 400) / 200 = 2 is pressed, and nothing scrolls.
    l.send(SDL_MOUSEBUTTONDOWN, 540, 610);
    l.send(SDL_MOUSEMOTION, 540, 630);
    l.send(SDL_MOUSEBUTTONUP, 540, 630);
    EXPECT_EQ(l.pressed, std::vector<int>{2});
    EXPECT_FLOAT_EQ(l.view->offset(), 300);

    const struct {
        int from, to;
        float offset;
    } ends[] = {{500, 1900, 0}, {990, 0, 990}, {990, 0, 1400}, {990, 0, 1400}};
    for (const auto& e : ends) {
        l.drag(e.from, e.to, 60);
        for (int i = 0; i < 120; ++i) l.stage.frame();
        EXPECT_FLOAT_EQ(l.view->offset(), e.offset) << e.from << " to " << e.to;
    }
}

TEST(ScrollView, AFlickGlidesOnSlowingDownAndTheWheelScrollsByItsStep) {
    List l;
    l.drag(950, 650, 5, 0);  // 60 a frame, 3600 units a second, lifted on the move
    const float let = l.view->offset();
    EXPECT_GT(let, 300) << "the glide has begun";
    EXPECT_GT(l.view->velocity(), 1000);
    l.stage.frame();
    const float first = l.view->offset() - let;
    for (int i = 0; i < 10; ++i) l.stage.frame();
    const float later = l.view->offset();
    l.stage.frame();
    EXPECT_GT(first, 0);
    EXPECT_LT(l.view->offset() - later, first) << "slowing down";
    for (int i = 0; i < 300; ++i) l.stage.frame();
    EXPECT_EQ(l.view->velocity(), 0);
    const float rest = l.view->offset();
    EXPECT_GT(rest, let + 300);
    EXPECT_LT(rest, 1400) << "stopped by its own slowing, not by the end";
    l.stage.frame();
    EXPECT_EQ(l.view->offset(), rest) << "at rest";

    l.view->setOffset(500);
    EXPECT_EQ(l.view->velocity(), 0);
    l.stage.input().queueWheel(-2);  // down two notches
    l.stage.frame();
    EXPECT_FLOAT_EQ(l.view->offset(), 500 + 2 * l.view->wheelStep);
    l.stage.input().queueWheel(30);
    l.stage.frame();
    EXPECT_FLOAT_EQ(l.view->offset(), 0);
}

TEST(ScrollView, WhatItHoldsIsDrawnAndTappedOnlyInsideIt) {
    List l(Stage::Back::Offscreen);
    l.view->setOffset(100);  // row 0 runs from 300 to 480 on the canvas, cut at 400
    l.stage.frame();
    const auto shot = l.stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(same(Stage::pixel(shot, 540, 350), kRed)) << "above the view";
    EXPECT_TRUE(same(Stage::pixel(shot, 540, 420), kGreen)) << "inside it";
    EXPECT_TRUE(same(Stage::pixel(shot, 540, 1050), kRed)) << "below it, where row 3 would be";

    EXPECT_NE(l.stage.input().tapCanvasPoint({540, 350}).node, l.view->content->child(0));
    l.stage.input().tapCanvasPoint({540, 1050});
    EXPECT_TRUE(l.pressed.empty());
    l.stage.input().tapCanvasPoint({540, 420});
    EXPECT_EQ(l.pressed, std::vector<int>{0});

    // Revealing a row below the view scrolls just enough to show it whole.
    l.view->reveal(l.view->content->child(5)->get<RectTransform>()->canvasRect());
    EXPECT_FLOAT_EQ(l.view->offset(), 5 * 200 + 180 - 600);
}
