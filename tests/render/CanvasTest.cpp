/*
 * Checks how canvas elements are scaled, placed and drawn, from fitting the 1080 x 1920 reference
 * to blending the final pixels. Each test builds its own Stage, adds elements through the ui
 * helpers, then either reads computed rectangles and points or takes a screenshot and samples its
 * pixels. Tests of geometry alone use the Null back end, the sampling ones the default. Canvas y
 * grows downwards, and a screenshot has to be taken again after each change to the scene.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/ui/Build.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/SafeArea.h"
#include "render/Stage.h"

using namespace eng;

// The screen is in pixels, the canvas in units and the scale in pixels a unit, so canvas times
// scale gives the screen: 1440 x 1920 at 0.625 is 900 x 1200.
struct ScreenCase {
    const char* name;
    Vec2 screen;
    float scale;
    Vec2 canvas;
};
// GoogleTest finds this by the argument's type and prints the name in failures rather than the
// struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

// The 1080 x 1920 reference stays whole on every shape; the canvas widens along the longer side.
TEST_P(CanvasScaling, ReferenceFitsAndCanvasFillsTheScreen) {
    const ScreenCase c = GetParam();
    // The scale is the smaller of width / 1080 and height / 1920. For 900 x 1200 that is 0.625,
    // not 0.833, so the height stays 1920 units and the width grows to 1440.
    EXPECT_FLOAT_EQ(canvasScaleFor(c.screen), c.scale) << c.name;
    EXPECT_NEAR(canvasSizeFor(c.screen).x, c.canvas.x, 0.01) << c.name;
    EXPECT_NEAR(canvasSizeFor(c.screen).y, c.canvas.y, 0.01) << c.name;

    // An element anchored to the bottom-right corner with a margin lands there on this screen.
    Stage stage(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), Stage::Back::Null);
    auto* rt = ui::element(stage.canvas(), "Corner", Layout::at({1, 1}, {100, 50}, {-20, -30}))
                   ->get<RectTransform>();
    const Rect r = rt->canvasRect();
    // The element's own bottom-right corner is held to the anchor: 20 of margin and 100 of width
    // put its left edge 120 from the right, 30 and 50 put its top 80 from the bottom.
    EXPECT_NEAR(r.x, c.canvas.x - 120, 0.01) << c.name;
    EXPECT_NEAR(r.y, c.canvas.y - 80, 0.01) << c.name;
    EXPECT_EQ(stage.renderer().canvasSize(), canvasSizeFor(c.screen));
}

// Case names hold colons and spaces, which GoogleTest does not allow in test names, so the index
// makes the name.
INSTANTIATE_TEST_SUITE_P(Shapes, CanvasScaling,
                         ::testing::Values(ScreenCase{"9:16 reference", {1080, 1920}, 1, {1080, 1920}},
                                           ScreenCase{"9:16 half", {540, 960}, 0.5f, {1080, 1920}},
                                           ScreenCase{"3:4", {900, 1200}, 0.625f, {1440, 1920}},
                                           ScreenCase{
                                               "3:4 tablet", {1536, 2048}, 2048 / 1920.0f, {1440, 1920}},
                                           ScreenCase{"9:20", {540, 1200}, 0.5f, {1080, 2400}},
                                           ScreenCase{"9:20 full", {1080, 2400}, 1, {1080, 2400}}),
                         [](const auto& info) { return "shape" + std::to_string(info.index); });

TEST(CanvasScaling, ScreenshotOfAWideScreenShowsTheStretchedBand) {
    Stage stage(300, 400);  // 3:4: canvas 1440 x 1920, 0.2083 pixels a unit
    Node& root = stage.canvas();
    ui::image(root, "Top", Layout::top(192), kRed);
    ui::image(root, "Centre", Layout::centred({1080, 480}), kGreen);
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    // 192 units are 40 pixels here, so y = 10 is inside the band.
    EXPECT_TRUE(same(Stage::pixel(shot, 2, 10), kRed));
    EXPECT_TRUE(same(Stage::pixel(shot, 297, 10), kRed));
    EXPECT_TRUE(same(Stage::pixel(shot, 150, 200), kGreen));
    // The centred 1080 units cover 225 of the 300 pixels, x from 37.5 to 262.5.
    EXPECT_TRUE(same(Stage::pixel(shot, 10, 200), kBlack));  // outside the reference width
}

TEST(RectTransformLayout, AnchorsPivotSizeAndPosition) {
    Stage stage(1080, 1920, Stage::Back::Null);
    // Insets run left, top, right, bottom: 1080 - 40 - 40 leaves 1000, and 1920 - 100 - 200 leaves
    // 1620.
    Node* panel = ui::element(stage.canvas(), "Panel", Layout::stretch(40, 100, 40, 200));
    EXPECT_EQ(panel->get<RectTransform>()->canvasRect(), (Rect{40, 100, 1000, 1620}));

    // The braces give two anchors, pivot, size and position, measured from the panel's corner at
    // (40, 100).
    Node* child = ui::element(*panel, "Child", {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}});
    EXPECT_EQ(child->get<RectTransform>()->canvasRect(), (Rect{50, 120, 200, 100}));

    // The anchored position is the node's local position, so moving the node moves the element.
    child->setLocalPosition({-3000, 20, 0});
    EXPECT_FLOAT_EQ(child->get<RectTransform>()->canvasRect().x, 40 - 3000);

    // A half-width band of the panel, pivot at its centre, scaled 2x about the pivot.
    Node* band = ui::element(*panel, "Band", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {}});
    band->setLocalScale(2);
    // Half the panel's width is 500, centred at (540, 910); doubled about that centre it is 1000 x
    // 200 from (40, 810).
    EXPECT_EQ(band->get<RectTransform>()->canvasRect(), (Rect{40 + 250 - 250, 100 + 810 - 100, 1000, 200}));
}

TEST(RectTransformLayout, RotationTurnsCounterclockwiseOnScreen) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node* wheel = ui::element(stage.canvas(), "Wheel", Layout::centred({400, 400}));
    Node* pointer = ui::element(*wheel, "Marker", Layout::at({1, 0.5f}, {10, 10}));  // at the right edge
    wheel->setLocalRotation(90);
    const Vec2 p = pointer->get<RectTransform>()->canvasPosition();
    EXPECT_NEAR(p.x, 540, 0.01);
    EXPECT_NEAR(p.y, 960 - 200, 0.01);  // turned up
    // The marker reaches 10 units inwards from the rim, so once turned it covers y from 760 to
    // 770. The hit test has to follow the parent's rotation to find 765 inside.
    EXPECT_TRUE(pointer->get<RectTransform>()->containsCanvasPoint({540, 765}));
}

TEST(RectTransformLayout, CanvasPositionRoundTripsThroughAnyParent) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node* a = ui::element(stage.canvas(), "A", Layout::at({0.2f, 0.3f}, {300, 300}, {15, -40}));
    a->setLocalScale(1.5f);
    a->setLocalRotation(30);
    Node* coin = ui::element(*a, "Coin", Layout::centred({50, 50}));
    // The setter has to undo the parent's offset, scale and turn to get a local position that
    // lands on this canvas point.
    coin->get<RectTransform>()->setCanvasPosition({900, 1700});
    const Vec2 p = coin->get<RectTransform>()->canvasPosition();
    EXPECT_NEAR(p.x, 900, 0.01);
    EXPECT_NEAR(p.y, 1700, 0.01);
}

TEST(Canvases, DrawOverTheWorldBySortOrderThenTree) {
    Stage stage(100, 100);
    stage.camera(1);
    stage.sprite("Board", kRed, 1000, {0, 0, 0}, {4, 4});
    Node& first = *ui::canvas(*stage.scene, "Front", 5)->node();
    // Made later but with a lower order, so tree order alone would wrongly put blue on top. The
    // board's 1000 does not lift it over a canvas of order 0.
    Node& second = *ui::canvas(*stage.scene, "Back", 0)->node();
    ui::image(first, "Green", Layout::stretch(), kGreen);
    ui::image(second, "Blue", Layout::stretch(), kBlue);
    auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), kGreen));
    first.setActive(false);
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), kBlue));
    second.setActive(false);
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), kRed));
}

TEST(Canvases, OpacityGroupFadesItsSubtreeAndZeroSkipsIt) {
    Stage stage(100, 100);
    Node& root = stage.canvas();
    ui::image(root, "Under", Layout::stretch(), kBlue);
    Node* panel = ui::element(root, "Panel", Layout::stretch());
    auto* group = panel->add<OpacityGroup>();
    ui::image(*panel, "Red", Layout::stretch(), kRed);
    group->alpha = 0.5f;
    auto shot = stage.shot();
    const SDL_Color c = Stage::pixel(shot, 50, 50);
    // Half red over opaque blue gives about 127.5 of each; the tolerance takes up rounding.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 127, 3);
    group->alpha = 0;
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), kBlue));
}

TEST(Canvases, SafeAreaAnchorsFollowTheScreensSafeArea) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.renderer().setSafeArea({0, 96, 1080, 1920 - 96 - 48});
    Node* safe = stage.canvas().createChild("Safe");
    safe->add<SafeArea>();
    // At this size a pixel is one unit, so 96 off the top and 48 off the bottom leave 1776.
    EXPECT_EQ(safe->get<RectTransform>()->canvasRect(), (Rect{0, 96, 1080, 1776}));
    // An empty rectangle gives the whole screen back; a frame runs before the element's rectangle
    // is read again.
    stage.renderer().setSafeArea({});
    stage.frame();
    EXPECT_EQ(safe->get<RectTransform>()->canvasRect(), (Rect{0, 0, 1080, 1920}));
}

// A picture painted at a size of nothing (an element whose layout had no size yet) draws nothing and
// takes nothing down with it; the image under it still shows.
TEST(Canvases, APictureWithoutPixelsDrawsNothing) {
    Stage stage(300, 400);
    Node& root = stage.canvas();
    ui::image(root, "Under", Layout::centred({1080, 480}), kGreen);
    auto* empty = ui::image(root, "Empty", Layout::centred({1080, 480}), Color::white());
    // Only the texture is 0 x 0; the element keeps its full layout over the green image.
    empty->texture = std::make_shared<const Texture>(
        SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_RGBA32), "empty");
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(same(Stage::pixel(shot, 150, 200), kGreen));
}
