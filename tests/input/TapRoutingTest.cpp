/*
 * Taps canvas controls and world sprites and checks which node takes each tap. tapCanvasPoint()
 * acts at once, without a frame: canvas elements are tried first, and the tap goes on to the
 * sprites only when none of them catches it. Among sprites the higher sorting order wins, then the
 * one nearer the camera. TapResult tells what was hit, while the recorded names and click counts
 * show which handlers ran; these add up through a test, so later expectations depend on the
 * earlier taps.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "platform/ui/OpacityGroup.h"
#include "render/Stage.h"

using namespace eng;

namespace {
// A board of two overlapping cards in the world (5 units half height: 192 pixels a unit at 1080 x 1920).
struct Board {
    // Each card is two units wide, so Low covers x -1 to 1 and High 0 to 2, with High drawn on
    // top. The handlers capture this, so a Board must not be copied or moved, and must still exist
    // whenever its sprites are tapped.
    explicit Board(Stage& s) : stage(s) {
        stage.camera();
        low = stage.sprite("Low", kRed, 0, {0, 0, 0});
        high = stage.sprite("High", kGreen, 20, {1, 0, 0});
        low->onTap = [this] { taps.push_back("Low"); };
        high->onTap = [this] { taps.push_back("High"); };
    }
    // World to canvas: y is negated because canvas y grows downwards. at(0.5, 0) is (636, 960).
    Vec2 at(float x, float y) const { return {540 + x * 192, 960 - y * 192}; }
    Stage& stage;
    Sprite* low;
    Sprite* high;
    std::vector<std::string> taps;
};
}  // namespace

TEST(WorldTaps, TopmostSpriteBySortingOrderTakesTheTapThroughItsTapArea) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    // The later-drawn sprite is lower in the tree but higher in sorting order.
    b.low->node()->setSiblingIndex(5);
    EXPECT_EQ(stage.input().tapCanvasPoint(b.at(0.5f, 0)).node, b.high->node());  // both cover it
    stage.input().tapCanvasPoint(b.at(-0.5f, 0));                                 // only the low card
    stage.input().tapCanvasPoint(b.at(3, 0));                                     // neither
    EXPECT_EQ(b.taps, (std::vector<std::string>{"High", "Low"}));

    // The tap area, not the picture, decides.
    b.high->tapArea = Rect{0.5f, -1, 0.5f, 2};  // its right quarter only
    // The area is relative to the sprite: world x 0.25 is -0.75 from High's centre, outside 0.5 to
    // 1, so the tap falls to Low.
    stage.input().tapCanvasPoint(b.at(0.25f, 0));
    EXPECT_EQ(b.taps.back(), "Low");
    // With no tap area a sprite takes no taps at all. World x 1.5 lies over High alone, yet the
    // count stays at the three taps made before.
    b.high->tapArea.reset();
    stage.input().tapCanvasPoint(b.at(1.5f, 0));
    EXPECT_EQ(b.taps.size(), 3u);
}

TEST(WorldTaps, SameOrderGoesToTheNearerSpriteAndHiddenSpritesTakeNone) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    // With both orders at 0 depth decides, so Low at z -0.3 beats High at 0.
    b.high->sortingOrder = 0;
    b.low->node()->setLocalPosition({0, 0, -0.3f});  // nearer the camera
    stage.input().tapCanvasPoint(b.at(0.5f, 0));
    EXPECT_EQ(b.taps.back(), "Low");
    b.low->node()->setActive(false);
    stage.input().tapCanvasPoint(b.at(0.5f, 0));
    EXPECT_EQ(b.taps.back(), "High");
    b.high->setEnabled(false);
    EXPECT_EQ(stage.input().tapCanvasPoint(b.at(0.5f, 0)).target, TapResult::Target::Nothing);
}

TEST(WorldTaps, TappableBehavioursOfTheNodeAreTold) {
    struct CardView : Tappable {
        int taps = 0;
        void onTap() override { ++taps; }
    };
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    auto* view = b.high->node()->add<CardView>();
    // This point is over High only. One tap runs both the behaviour's onTap() and the sprite's own
    // handler.
    stage.input().tapWorldPoint({1.5f, 0.5f});
    EXPECT_EQ(view->taps, 1);
    EXPECT_EQ(b.taps, (std::vector<std::string>{"High"}));
}

TEST(CanvasTaps, CanvasElementsComeBeforeTheWorld) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    int clicks = 0;
    const Vec2 p = b.at(0.5f, 0);
    Button* btn = ui::button(stage.canvas(), "btnHint", Layout::at({0, 0}, {100, 100}, {p.x - 50, p.y - 50}),
                             "", [&] { ++clicks; });
    const TapResult r = stage.input().tapCanvasPoint(p);
    EXPECT_EQ(r.target, TapResult::Target::Canvas);
    EXPECT_EQ(r.node, btn->node());
    EXPECT_EQ(r.press, PressResult::Pressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b.taps.empty());

    // A decoration that does not catch taps lets them through to the world; a backdrop does not.
    btn->node()->setActive(false);
    // It covers the whole canvas, so only its catchTaps setting decides whether the card
    // underneath can be reached.
    Image* deco = ui::image(stage.canvas(), "Deco", Layout::stretch(), kBlack);
    EXPECT_EQ(stage.input().tapCanvasPoint(p).target, TapResult::Target::World);
    deco->catchTaps = true;
    EXPECT_EQ(stage.input().tapCanvasPoint(p).node, deco->node());
    // The single world tap is the one that passed through the decoration before catchTaps was set.
    EXPECT_EQ(b.taps.size(), 1u);
}

TEST(CanvasTaps, TopmostElementWinsAndChildrenOfAControlHandTheTapToIt) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node& root = stage.canvas();
    std::vector<std::string> clicks;
    ui::button(root, "Under", Layout::centred({400, 400}), "", [&] { clicks.push_back("Under"); });
    Button* over =
        ui::button(root, "Over", Layout::centred({200, 200}), "", [&] { clicks.push_back("Over"); });
    Image* icon = ui::image(*over->node(), "Icon", Layout::stretch(20), kWhite);
    icon->catchTaps = true;
    // The result names the icon, the node actually hit, while the click goes to the button that is
    // its parent.
    EXPECT_EQ(stage.input().tapCanvasPoint({540, 960}).node, icon->node());
    // x 690 is past Over, which ends at 640, but still within Under, which reaches 740.
    stage.input().tapCanvasPoint({540 + 150, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

TEST(CanvasTaps, CatchingGroupKeepsTapsFromTheWorldAndFromControlsBeneath) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    Node& root = stage.canvas();
    int beneath = 0, inside = 0;
    ui::button(root, "Beneath", Layout::at({0, 0}, {300, 300}, {0, 0}), "", [&] { ++beneath; });
    Node* panel = ui::element(root, "Tutorial", Layout::stretch());
    auto* group = panel->add<OpacityGroup>();
    ui::button(*panel, "btnFinish", Layout::at({1, 1}, {300, 150}), "", [&] { ++inside; });

    // Normal: the panel's own empty area takes nothing.
    stage.input().tapCanvasPoint({100, 100});
    // This is canvas (444, 960), over the Low card and clear of the Beneath button.
    stage.input().tapCanvasPoint(b.at(-0.5f, 0));
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(b.taps.size(), 1u);

    // Now the panel's empty area stops both taps that got through above, so neither count may
    // change.
    group->setCatchTaps(true);
    EXPECT_EQ(stage.input().tapCanvasPoint({100, 100}).node, panel);
    EXPECT_EQ(stage.input().tapCanvasPoint(b.at(-0.5f, 0)).node, panel);
    stage.input().tapCanvasPoint({1000, 1880});
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(b.taps.size(), 1u);
    EXPECT_EQ(inside, 1);  // its own controls still work

    // Letting taps through: nothing in the group takes them, not even its button.
    group->setCatchTaps(false);
    // The button is passed over, and the same point in the world, about (2.4, -4.8), has no card,
    // so nothing is hit.
    EXPECT_EQ(stage.input().tapCanvasPoint({1000, 1880}).target, TapResult::Target::Nothing);
    stage.input().tapCanvasPoint({100, 100});
    stage.input().tapCanvasPoint(b.at(-0.5f, 0));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(beneath, 2);
    EXPECT_EQ(b.taps.size(), 2u);
}

TEST(CanvasTaps, DisabledButtonTakesTheTapDoesNothingAndSaysSo) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    int clicks = 0;
    const Vec2 p = b.at(0.5f, 0);
    Button* btn = ui::button(stage.canvas(), "btnReviveAds",
                             Layout::at({0, 0}, {100, 100}, {p.x - 50, p.y - 50}), "", [&] { ++clicks; });
    // A disabled button still stops the tap. Otherwise a press on it would play the card lying
    // underneath.
    btn->interactable = false;
    const TapResult r = stage.input().tapCanvasPoint(p);
    EXPECT_EQ(r.target, TapResult::Target::Canvas);
    EXPECT_EQ(r.press, PressResult::NotInteractable);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b.taps.empty());
    EXPECT_TRUE(stage.engine.log.contains("press ignored: Canvas/btnReviveAds is not interactable"));
}

TEST(CanvasTaps, HiddenControlsAreNotTappableAndTheTapFallsThrough) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    int clicks = 0;
    Node* panel = ui::element(stage.canvas(), "GameWin", Layout::stretch());
    ui::button(*panel, "btnNext", Layout::stretch(), "", [&] { ++clicks; });
    panel->setActive(false);
    // Hiding the panel hides its stretched button too, so the tap reaches the card.
    EXPECT_EQ(stage.input().tapCanvasPoint(b.at(0.5f, 0)).target, TapResult::Target::World);
    // Pressing the button directly, without a tap position, is refused for the same reason.
    EXPECT_EQ(ui::press(panel->find("btnNext")), PressResult::Hidden);
    EXPECT_EQ(clicks, 0);
}

TEST(CanvasTaps, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node* wheel = ui::element(stage.canvas(), "Wheel", Layout::centred({600, 100}));
    int clicks = 0;
    ui::button(*wheel, "Spoke", Layout::stretch(), "", [&] { ++clicks; });
    // The bar is 600 by 100 around (540, 960). Turned, it spans x 490 to 590 and y 660 to 1260, so
    // x 740 now misses and y 710 hits.
    wheel->setLocalRotation(90);  // now tall and thin
    stage.input().tapCanvasPoint({540 + 200, 960});
    EXPECT_EQ(clicks, 0);
    stage.input().tapCanvasPoint({540, 960 - 250});
    EXPECT_EQ(clicks, 1);
    // At half size the bar reaches only from y 810 to 1110, so the same point at 710 misses.
    wheel->setLocalScale(0.5f);
    stage.input().tapCanvasPoint({540, 960 - 250});
    EXPECT_EQ(clicks, 1);
}

TEST(SpriteTaps, TapsTheSpriteWhereItIsDrawnEvenUnderAnotherButNotUnderAPanel) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Board b(stage);
    b.high->node()->setLocalPosition({0, 0, 0});  // right over the low card
    // An ordinary tap here would go to High. tapSprite() ignores sprites lying over its target,
    // but canvas elements still block it, as the backdrop shows next.
    EXPECT_EQ(stage.input().tapSprite(*b.low).node, b.low->node());
    EXPECT_EQ(b.taps, (std::vector<std::string>{"Low"}));

    Image* backdrop = ui::backdrop(stage.canvas(), "GamePause", Color{0, 0, 0, 0.5f});
    EXPECT_EQ(stage.input().tapSprite(*b.low).node, backdrop->node());
    EXPECT_EQ(b.taps.size(), 1u);

    backdrop->node()->setActive(false);
    // With the backdrop gone, only the sprite's own hidden state is left to stop the tap.
    b.low->node()->setActive(false);
    EXPECT_EQ(stage.input().tapSprite(*b.low).target, TapResult::Target::Nothing);
}

TEST(SpriteTaps, SpriteOnlyATutorialCameraDrawsIsTappedThroughIt) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Camera* main = stage.camera(5, {0, 0, -10});
    main->cullingMask = 1;
    Camera* tuto = stage.camera(5, {3, 0, -10}, "camTuto");
    tuto->order = 1;
    // The masks hold one bit per layer, so the main camera sees layer 0 and this one only layer 5,
    // where the card is. Through the main camera the card's centre would fall at canvas x 540 + 3
    // * 192 = 1116, off the screen, so a hit at the centre proves that this camera was used.
    tuto->cullingMask = 1u << 5;
    Sprite* card = stage.sprite("Card", kRed, 0, {3, 0, 0});
    card->layer = 5;
    int taps = 0;
    card->onTap = [&] { ++taps; };
    stage.input().tapCanvasPoint({540, 960});  // the tutorial camera's centre is the card
    EXPECT_EQ(taps, 1);
    stage.input().tapSprite(*card);
    EXPECT_EQ(taps, 2);
}
