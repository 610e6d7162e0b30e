#include <gtest/gtest.h>

#include "board/BoardFit.h"
#include "board/LoadData.h"

namespace {

TEST(BoardFit, MarginsFollowTheScreenShape) {
    struct Case {
        float width, height;
        eng::Vec2 Margin;
        float marginY;
    };
    const Case cases[] = {
        {1080, 1440, {0, 3.2f}, 0.1f},      // 3:4
        {1080, 2400, {0, 3.6f}, 0.15f},     // 9:20
        {1080, 1920, {0.5f, 3.2f}, 0.05f},  // 9:16 keeps the defaults
        {1536, 2048, {0, 3.2f}, 0.1f},      // 0.75 on a tablet
        {1080, 2340, {0, 3.6f}, 0.15f},     // 0.4615
        {1080, 2280, {0.5f, 3.2f}, 0.05f},  // 0.4737: not below 0.47
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const BoardFit::Margins m = BoardFit::MarginsFor(c.width / c.height);
        EXPECT_FLOAT_EQ(m.Margin.x, c.Margin.x);
        EXPECT_FLOAT_EQ(m.Margin.y, c.Margin.y);
        EXPECT_FLOAT_EQ(m.marginY, c.marginY);
    }
}

TEST(BoardFit, TheCameraFitsTheWiderOfTheBoardAndTheScreen) {
    struct Case {
        eng::Vec2 board;  // with margins
        float screen;
        bool isHeight;
        float Size, orthographic;
    };
    const Case cases[] = {
        // A board 6 wide and 8 high with the default margins on 9:16: ratio 0.58 is wider than the screen.
        // Its bodies would fill 69% of the view's height, under the top bar and the tank: the camera grows
        // until they take 56%.
        {{6.5f, 11.2f}, 1080.0f / 1920, false, (6.5f / 11.2f) / 0.5625f * 5.6f, 8 / 1.12f},
        {{4.0f, 8.2f},
         1080.0f / 1920,
         true,
         4.1f,
         5.0f},  // a narrow board: its height decides, never below 5
        {{1.5f, 4.0f}, 1080.0f / 1920, true, 2.0f, 5.0f},             // very small: never below 5
        {{12.0f, 11.2f}, 1080.0f / 1920, false, 10.6667f, 10.6667f},  // very wide: the camera takes it all
        {{6.5f, 11.2f}, 0.75f, true, 5.6f, 8 / 1.12f},                // the same board on 3:4
    };
    for (const Case& c : cases) {
        const BoardFit::Fit fit = BoardFit::SizeFor(c.board, c.screen);
        EXPECT_EQ(fit.isHeight, c.isHeight);
        EXPECT_NEAR(fit.Size, c.Size, 1e-3);
        EXPECT_NEAR(BoardFit::OrthographicSize(fit.Size, c.board.y - 3.2f, 0.56f), c.orthographic, 1e-3);
    }
    EXPECT_NEAR(BoardFit::SizeFor({6.5f, 11.2f}, 0.5625f).Size, 5.78, 0.01);
}

TEST(BoardFit, BodiesTakingTheirShareSitBetweenTheTopBarAndTheTray) {
    struct Case {
        float canvasHeight, trayTop;
    };
    for (const Case& c : {Case{1920, 528}, Case{2400, 528}, Case{1920, 400}, Case{2400, 700}}) {
        SCOPED_TRACE(std::to_string(c.canvasHeight) + " " + std::to_string(c.trayTop));
        const float share = BoardFit::BoardHeightShare(c.canvasHeight, c.trayTop);
        // The board's centre on the canvas (y down) with the camera lifted off it, and its bodies' half
        // height.
        const float centre =
            c.canvasHeight / 2 - BoardFit::BandLift(c.canvasHeight, c.trayTop) * c.canvasHeight;
        const float half = share * c.canvasHeight / 2;
        const float room = BoardFit::kBandPad * c.canvasHeight / 2;
        EXPECT_NEAR(centre - half, BoardFit::kTopBar + room, 1e-2);
        EXPECT_NEAR(centre + half, c.canvasHeight - c.trayTop - room, 1e-2);
    }
}

TEST(BoardFit, TheTankScaleFollowsTheCameraSize) {
    struct Case {
        float size, factor;
    };
    // Past 7.7, where only boards that need it go: 1.85 there, then in proportion to the size.
    const Case cases[] = {{15.4f, 3.7f},  {11.55f, 2.775f}, {7.7f, 1.8f},  {7.01f, 1.8f},  {7.0f, 1.7f},
                          {6.8f, 1.7f},   {6.75f, 1.65f},   {6.6f, 1.65f}, {6.5f, 1.45f},  {6.3f, 1.45f},
                          {6.25f, 1.4f},  {6.1f, 1.4f},     {6.0f, 1.38f}, {5.78f, 1.38f}, {5.75f, 1.35f},
                          {5.6f, 1.35f},  {5.5f, 1.3f},     {5.3f, 1.3f},  {5.25f, 1.2f},  {5.1f, 1.2f},
                          {5.0f, 1.145f}, {4.8f, 1.145f},   {4.75f, 1.1f}, {4.6f, 1.1f},   {4.5f, 1.0f},
                          {3.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BoardFit::AspectFactor(c.size), c.factor) << "size " << c.size;
}

TEST(BoardFit, ScreensNarrowerThanNineBySixteenShrinkTheTankCards) {
    EXPECT_FLOAT_EQ(BoardFit::CameraScale(0.45f), 0.8f);
    EXPECT_FLOAT_EQ(BoardFit::CameraScale(0.5625f), 1.0f);
    EXPECT_FLOAT_EQ(BoardFit::CameraScale(0.75f), 1.0f);
}

TEST(BoardFit, ACardsPlaceComesFromItsGridPositionAndLayer) {
    LoadData controller;
    CardData card;
    card.position = {4, 6};
    card.layer = 2;
    const std::vector<Float2> layers{{0, 0}, {0, 0}, {-3, 5}};
    const eng::Vec3 p = controller.GetCardPos(card, {2, 2}, layers);
    EXPECT_FLOAT_EQ(p.x, -1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, -0.206f);
}

}  // namespace
