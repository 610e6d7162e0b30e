#include <gtest/gtest.h>

#include "render/Stage.h"

using namespace eng;

// Two overlapping sprites, "A" first in the tree: which colour shows where they overlap.
struct OrderCase {
    const char* name;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aOnTop;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrder, SortingOrderThenDepthThenTreeOrder) {
    const OrderCase c = GetParam();
    Stage stage(360, 640);
    stage.camera();
    stage.sprite("A", kRed, c.orderA, {0, 0, c.zA});
    stage.sprite("B", kGreen, c.orderB, {0, 0, c.zB});
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(same(Stage::pixel(shot, 180, 320), c.aOnTop ? kRed : kGreen)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"higher order wins though earlier", 5, 0, 1, 0, true},
                      OrderCase{"higher order wins though farther", 5, 3, 1, -3, true},
                      OrderCase{"same order: smaller z is nearer", 2, -0.206f, 2, -0.1f, true},
                      OrderCase{"same order: larger z is farther", 2, 0.5f, 2, 0.4f, false},
                      OrderCase{"all equal: later in the tree on top", 0, 0, 0, 0, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cameras, LaterCameraDrawsItsLayerOverAnOverlay) {
    // The tutorial's set-up: the main camera draws the board and a dark overlay over it; a second camera with
    // a higher order draws only the marked cards, so they show above the overlay.
    Stage stage(360, 640);
    Camera* main = stage.camera(5, {0, 0, -10}, "Main Camera");
    main->cullingMask = ~(1u << 5);
    Camera* tuto = stage.camera(5, {0, 0, -10}, "camTuto");
    tuto->order = 1;
    tuto->cullingMask = 1u << 5;
    stage.sprite("Plain", kRed, 0, {-2, 0, 0});
    Sprite* marked = stage.sprite("Marked", kGreen, 0, {2, 0, 0});
    marked->layer = 5;
    stage.sprite("Overlay", kBlack, 100, {0, 0, 0}, {20, 20})->color = Color{0, 0, 0, 1};

    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    const float ppu = 640 / 10.0f;
    EXPECT_TRUE(same(Stage::pixel(shot, static_cast<int>(180 - 2 * ppu), 320), kBlack));
    EXPECT_TRUE(same(Stage::pixel(shot, static_cast<int>(180 + 2 * ppu), 320), kGreen));
}

TEST(Cameras, InactiveCameraDrawsNothing) {
    Stage stage(100, 100);
    Camera* cam = stage.camera();
    cam->background = kBlue;
    stage.sprite("Card", kRed, 0, {0, 0, 0});
    cam->node()->setActive(false);
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), kBlack));
    EXPECT_EQ(stage.renderer().lastFrame().sprites, 0);
}

TEST(Cameras, SizeIsHalfTheVisibleHeightAndPositionIsTheCentre) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Camera* cam = stage.camera(8, {3, -2, -10});
    EXPECT_FLOAT_EQ(cam->visibleWorld().h, 16);
    EXPECT_FLOAT_EQ(cam->visibleWorld().w, 9);
    EXPECT_EQ(cam->worldToScreen({3, -2, 0}), Vec2(540, 960));
    EXPECT_EQ(cam->worldToScreen({3, 6, 0}), Vec2(540, 0));  // the top edge
    const Vec3 back = cam->canvasToWorld(cam->worldToCanvas({4.5f, 1.25f, 0}));
    EXPECT_NEAR(back.x, 4.5f, 1e-4);
    EXPECT_NEAR(back.y, 1.25f, 1e-4);
}

TEST(Sprites, FlipAndSourceRectanglePickThePixelsShown) {
    Stage stage(200, 200);
    stage.camera(1);  // 100 pixels a unit
    // A 2x1 texture: red on the left, green on the right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    static_cast<Uint32*>(s->pixels)[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
    auto tex = stage.renderer().textures().fromSurface(s, "two");
    SDL_FreeSurface(s);
    Sprite* sp = stage.sprite("Two", kWhite, 0, {0, 0, 0}, {2, 2});
    sp->texture = tex;

    auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 20, 100), kRed));
    EXPECT_TRUE(same(Stage::pixel(shot, 180, 100), kGreen));
    sp->flipX = true;
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 20, 100), kGreen));
    EXPECT_TRUE(same(Stage::pixel(shot, 180, 100), kRed));
    sp->flipX = false;
    sp->source = {1, 0, 1, 1};
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 20, 100), kGreen));
}

TEST(Sprites, TintMultipliesTheTextureAndAlphaBlends) {
    Stage stage(100, 100);
    stage.camera(1)->background = kBlue;
    Sprite* sp = stage.sprite("Card", kWhite, 0, {0, 0, 0}, {2, 2});
    sp->texture = stage.renderer().textures().white();
    sp->color = Color{1, 0, 0, 0.5f};
    const auto shot = stage.shot();
    const SDL_Color c = Stage::pixel(shot, 50, 50);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 127, 3);
}

TEST(Masks, CutTheSpritesInTheirRangeUnderTheSameParent) {
    Stage stage(200, 200);
    stage.camera(1)->background = kBlue;
    Node* card = stage.scene->createChild("Card");
    auto* face = card->createChild("Face")->add<Sprite>();
    face->color = kRed;
    face->size = {2, 2};
    face->sortingOrder = 3;
    face->maskInteraction = MaskInteraction::VisibleInsideMask;
    Node* maskNode = card->createChild("Mask");
    maskNode->setLocalPosition({-0.5f, 0, 0});
    auto* mask = maskNode->add<SpriteMask>();
    mask->size = {1, 2};  // the left half of the card
    mask->backSortingOrder = 2;
    mask->frontSortingOrder = 4;

    // A sprite elsewhere in the tree is not cut by this mask.
    Node* other = stage.scene->createChild("Other");
    auto* loose = other->add<Sprite>();
    loose->size = {0.2f, 0.2f};
    loose->color = kGreen;
    loose->sortingOrder = 3;
    other->setLocalPosition({0.5f, 0.5f, 0});

    auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 40, 100), kRed));    // inside the mask
    EXPECT_TRUE(same(Stage::pixel(shot, 160, 100), kBlue));  // cut away
    EXPECT_TRUE(same(Stage::pixel(shot, 150, 50), kGreen));

    face->maskInteraction = MaskInteraction::VisibleOutsideMask;
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 40, 100), kBlue));
    EXPECT_TRUE(same(Stage::pixel(shot, 160, 100), kRed));

    // Out of the mask's range the sprite is not cut at all.
    face->maskInteraction = MaskInteraction::VisibleInsideMask;
    face->sortingOrder = 9;
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 160, 100), kBlue));  // inside-only with no mask applying: not drawn
    face->maskInteraction = MaskInteraction::None;
    shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 160, 100), kRed));
}

TEST(Sprites, RotationAndScaleOfParentsApply) {
    Stage stage(200, 200);
    stage.camera(1)->background = kBlue;
    Node* parent = stage.scene->createChild("Parent");
    parent->setLocalScale(2);
    parent->setLocalRotation(90);
    Node* child = parent->createChild("Bar");
    child->setLocalPosition({0.25f, 0, 0});
    auto* bar = child->add<Sprite>();
    bar->size = {0.5f, 0.1f};  // a horizontal bar right of the parent, turned upwards by the parent
    bar->color = kRed;
    const auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 100, 50), kRed));    // above the centre (y up in the world)
    EXPECT_TRUE(same(Stage::pixel(shot, 150, 100), kBlue));  // not to the right
}
