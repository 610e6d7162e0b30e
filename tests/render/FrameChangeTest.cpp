// A frame draws only what changed: the same picture is not drawn again, anything visible that changed is.
// The play screen's picture is compared with one taken before the drawing was made faster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/scene/Changes.h"
#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "render/Stage.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// A camera over a card and a face sprite, and a canvas with a hidden panel, drawn once.
struct Board {
    Stage stage{540, 960};
    Camera* cam;
    Sprite* card;
    Sprite* face;
    Node* panel;

    Board() {
        cam = stage.camera();
        cam->background = kBlue;
        card = stage.sprite("Card", kWhite, 0, {0, 0, 0});
        face = stage.sprite("Face", kRed, 1, {0, 0, 0}, {1, 1});
        face->texture = stage.renderer().textures().white();
        panel = ui::image(stage.canvas(), "Panel", Layout::centred({400, 300}), kGreen)->node();
        panel->setActive(false);
        render();
    }
    bool render() {
        stage.renderer().render(stage.engine.scenes);
        return stage.renderer().lastFrame().drawn;
    }
};

struct Change {
    const char* what;
    std::function<void(Board&)> make;
    bool draws;
};

const Change kChanges[] = {
    {"nothing", [](Board&) {}, false},
    {"a node moved a pixel",
     [](Board& b) {
         b.card->node()->setLocalPosition({0.02f, 0, 0});
     },
     true},
    {"a node moved a fraction of a pixel, onto the same pixels",
     [](Board& b) {
         b.card->node()->setLocalPosition({0.0001f, 0, 0});
     },
     false},
    {"a node turned", [](Board& b) { b.card->node()->setLocalRotation(10); }, true},
    {"a node scaled", [](Board& b) { b.card->node()->setLocalScale(1.5f); }, true},
    {"a sprite's tint", [](Board& b) { b.face->color = kGreen; }, true},
    {"a sprite's texture", [](Board& b) { b.face->texture = b.stage.renderer().textures().placeholder(); },
     true},
    {"a sprite's order", [](Board& b) { b.face->sortingOrder = -1; }, true},
    {"a sprite's size",
     [](Board& b) {
         b.face->size = {1.5f, 1.5f};
     },
     true},
    {"a sprite's layer, out of the camera's mask",
     [](Board& b) {
         b.face->layer = 3;
         b.cam->cullingMask = 1;
     },
     true},
    {"a sprite disabled", [](Board& b) { b.face->setEnabled(false); }, true},
    {"the same position, scale and turn written again",
     [](Board& b) {
         Node& n = *b.card->node();
         n.setLocalPosition(n.localPosition());
         n.setLocalScale(n.localScale());
         n.setLocalRotation(n.localRotation());
     },
     false},
    {"the camera zoomed", [](Board& b) { b.cam->orthographicSize = 4; }, true},
    {"the camera's background", [](Board& b) { b.cam->background = kGreen; }, true},
    {"a panel shown", [](Board& b) { b.panel->setActive(true); }, true},
    {"a sprite hidden", [](Board& b) { b.face->node()->setActive(false); }, true},
    {"the camera moved",
     [](Board& b) {
         b.stage.camera(5, {1, 0, -10}, "Second")->order = 1;
     },
     true},
    {"the screen resized", [](Board& b) { b.stage.renderer().resize(270, 480); }, true},
    {"the picture lost", [](Board& b) { b.stage.renderer().invalidate(); }, true},
};

}  // namespace

TEST(FrameChange, AFrameIsDrawnOnlyWhenSomethingVisibleChanged) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        Board board;
        ASSERT_FALSE(board.render());  // the same picture again
        c.make(board);
        EXPECT_EQ(board.render(), c.draws);
        EXPECT_FALSE(board.render());  // and once drawn, it is the picture shown
    }
}

// The scene's setters count a change only when the value changes: a tween that holds a node where it is, or
// a flag set to what it is, counts none, so a frame of such writes is known unchanged at once.
TEST(FrameChange, SettersCountOnlyWritesThatChangeSomething) {
    struct Write {
        const char* what;
        std::function<void(Node&)> same, differ;
    };
    const Write kWrites[] = {
        {"position",
         [](Node& n) {
             n.setLocalPosition({1, 2, 3});
         },
         [](Node& n) {
             n.setLocalPosition({1, 2, 4});
         }},
        {"world position", [](Node& n) { n.setWorldPosition(n.worldPosition()); },
         [](Node& n) {
             n.setWorldPosition({0, 0, 0});
         }},
        {"scale", [](Node& n) { n.setLocalScale(1); }, [](Node& n) { n.setLocalScale(2); }},
        {"turn", [](Node& n) { n.setLocalRotation(0); }, [](Node& n) { n.setLocalRotation(5); }},
        {"shown", [](Node& n) { n.setActive(true); }, [](Node& n) { n.setActive(false); }},
        {"enabled", [](Node& n) { n.get<Sprite>()->setEnabled(true); },
         [](Node& n) { n.get<Sprite>()->setEnabled(false); }},
    };
    for (const Write& w : kWrites) {
        SCOPED_TRACE(w.what);
        Board board;
        Node& n = *board.card->node();
        n.setLocalPosition({1, 2, 3});
        const auto before = SceneChanges::count();
        w.same(n);
        EXPECT_EQ(SceneChanges::count(), before);
        w.differ(n);
        EXPECT_GT(SceneChanges::count(), before);
    }
}

// A frame that draws nothing leaves the picture as it was; a screenshot still draws what it shows.
TEST(FrameChange, ScreenshotShowsTheCurrentSceneAfterFramesThatDrewNothing) {
    Board board;
    board.render();
    board.face->node()->setActive(false);
    board.card->color = kGreen;
    const auto shot = board.stage.shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(same(Stage::pixel(shot, 270, 480), kGreen));
    EXPECT_FALSE(board.render());  // the screenshot's picture is the one shown
}

// A world that stays still while the canvas changes is drawn from a picture kept of it; once the world
// changes, that picture is not used again.
TEST(FrameChange, AStillWorldUnderAChangingCanvasIsDrawnAsItStands) {
    Board board;
    const int cardTop = 480 - 90;  // on the card, above the panel
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        board.panel->setActive(frame % 2 == 0);
        if (frame == 4) board.card->node()->setLocalPosition({2, 0, 0});
        EXPECT_TRUE(board.render());
        const auto shot = board.stage.shot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(same(Stage::pixel(shot, 270, 480), frame % 2 == 0 ? kGreen : kRed));
        EXPECT_TRUE(same(Stage::pixel(shot, 200, cardTop), frame < 4 ? kWhite : kBlue));
        EXPECT_TRUE(same(Stage::pixel(shot, 10, 10), kBlue));
    }
}

// Sprites drawn at another size than their texture's, tinted and flipped, look as the scaled copies SDL
// draws.
TEST(FrameChange, SizedAndTintedCopiesDrawAsTheirTexture) {
    Board board;
    SDL_Surface* checker = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(checker->pixels);
    px[0] = SDL_MapRGBA(checker->format, 255, 255, 255, 255);
    px[1] = SDL_MapRGBA(checker->format, 0, 0, 255, 255);
    board.face->texture = board.stage.renderer().textures().fromSurface(checker, "checker");
    SDL_FreeSurface(checker);
    board.face->color = kRed;
    board.face->flipX = true;
    for (int frame = 0; frame < 3; ++frame) {  // first drawn scaled, then from the copy made at that size
        board.face->node()->setLocalPosition({0, frame * 0.5f, 0});
        board.render();
        const auto shot = board.stage.shot();
        ASSERT_TRUE(shot);
        const int y = 480 - static_cast<int>(frame * 0.5f * 96);
        // Flipped: the blue half on the left, tinted red to black; the white half on the right, red.
        EXPECT_TRUE(same(Stage::pixel(shot, 270 - 20, y), kBlack)) << frame;
        EXPECT_TRUE(same(Stage::pixel(shot, 270 + 20, y), kRed)) << frame;
    }
}

// The play screen of level 600 as its reference picture shows it: nearly every pixel the same, and none of
// them far off. The reference was drawn again, smoothly resampled copies and all, when the tank and the
// booster bar moved up above the banner advertisement's strip, and again when the board came to stand on the
// player's background (a new player's first) instead of the evening sky; before that it was the picture
// drawn before frames were recorded, by the nearest pixel, which this test held to within 2 % of the screen.
TEST(FrameChange, PlayScreenLooksAsItsReferencePicture) {
    test::Harness game({"--level", "600", "--size", "540x960"});
    game.wait(8);
    const auto file = game.files().path() / "play.png";
    game.screenshot(file);
    auto load = [](const std::filesystem::path& p) {
        SDL_Surface* raw = IMG_Load(p.string().c_str());
        SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return std::shared_ptr<SDL_Surface>(rgba, [](SDL_Surface* s) { SDL_FreeSurface(s); });
    };
    const auto shot = load(file);
    const auto reference =
        load(std::filesystem::path(LARKSPIRE_TEST_FIXTURES) / "render" / "play-level-600.png");
    ASSERT_TRUE(shot && reference);
    ASSERT_EQ(shot->w, reference->w);
    ASSERT_EQ(shot->h, reference->h);
    // Each pixel against the nearest match within a pixel of its place in the reference: an edge may land a
    // pixel over, and a scaled picture sample its neighbour.
    long long off = 0, far = 0, total = 0;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
            const SDL_Color a = Stage::pixel(shot, x, y);
            int d = 255;
            for (int ry = std::max(0, y - 1); ry <= std::min(shot->h - 1, y + 1); ++ry)
                for (int rx = std::max(0, x - 1); rx <= std::min(shot->w - 1, x + 1); ++rx) {
                    const SDL_Color b = Stage::pixel(reference, rx, ry);
                    d = std::min(d,
                                 std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
                }
            off += d > 24;
            far += d > 96;
            ++total;
        }
    EXPECT_LT(off, total / 50) << "pixels more than 24 off";
    EXPECT_LT(far, total / 1000) << "pixels more than 96 off";
}
