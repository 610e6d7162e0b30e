/*
 * Draws small scenes through the renderer and checks the PNG it writes, along with the ways a
 * renderer can fail. The picture checks build a Stage of a given size, let it write a screenshot
 * to a temporary file, and compare the size and a few pixels of what is read back. The failure
 * checks expect a null or false result together with a log line or an error text.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

struct ShotSize {
    int w, h;
};
class ScreenshotSize : public ::testing::TestWithParam<ShotSize> {};

// The picture has the screen's size and shows the world and the canvas where they were put.
TEST_P(ScreenshotSize, WritesThePngOfTheScreenWithWhatWasDrawn) {
    const auto [w, h] = GetParam();
    Stage stage(w, h);
    stage.camera()->background = kBlue;
    stage.sprite("Card", kRed, 0, {0, 0, 0});
    ui::image(stage.canvas(), "Corner", Layout::at({0, 0}, {100, 100}), kGreen);

    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, w);
    EXPECT_EQ(shot->h, h);
    // The card sits at the world origin, where the camera looks, so it lands at the centre at each
    // of the sizes.
    EXPECT_TRUE(same(Stage::pixel(shot, w / 2, h / 2), kRed));
    EXPECT_TRUE(same(Stage::pixel(shot, 5, 5), kGreen));
    EXPECT_TRUE(same(Stage::pixel(shot, w - 5, h - 5), kBlue));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotSize,
                         ::testing::Values(ShotSize{1080, 1920}, ShotSize{360, 640}, ShotSize{600, 800}));

TEST(Screenshot, DefaultOffscreenSizeIsThePortraitReference) {
    // Made without a Stage, since a Stage passes a size of its own and the default would go
    // untested.
    auto r = makeSdlOffscreenRenderer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->screenSize(), Vec2(1080, 1920));
    EXPECT_STREQ(r->backEnd(), "offscreen");
}

TEST(Screenshot, ResizedOffscreenWritesTheNewSize) {
    Stage stage(200, 300);
    stage.renderer().resize(90, 160);
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 90);
    EXPECT_EQ(shot->h, 160);
}

TEST(Screenshot, NullBackEndWritesNothingAndSaysSo) {
    Stage stage(1080, 1920, Stage::Back::Null);
    stage.sprite("Card", kRed, 0, {0, 0, 0});
    stage.renderer().render(stage.engine.scenes);
    EXPECT_FALSE(stage.shot());
    EXPECT_TRUE(stage.engine.log.contains("the null renderer draws nothing"));
    EXPECT_STREQ(stage.renderer().backEnd(), "null");
}

TEST(Screenshot, UnwritablePathFailsWithALogLine) {
    Stage stage(100, 100);
    EXPECT_FALSE(stage.renderer().screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(stage.engine.log.contains("screenshot not written (/nonexistent-folder/shot.png)"));
}

TEST(WindowRenderer, ReportsWhyNoWindowCanBeOpened) {
    const char* old = SDL_getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer that SDL_getenv returned.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto r = makeSdlWindowRenderer(300, 400, "test", &error);
    // Put back before the expectations, so later tests in this process find the variable as it
    // was; one that was not set is removed, not left empty.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(r, nullptr);
    EXPECT_FALSE(error.empty());
}
