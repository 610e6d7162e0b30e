// A frame that changes a small part of the screen draws that part again over the picture shown, and the
// picture it leaves is the one a whole frame draws; a picture drawn at a size that keeps changing gets its
// smooth copy at that size once the size stays still.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/ui/Build.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "render/Stage.h"

using namespace eng;

namespace {

// A world of a card and a turned card (drawn as triangles) under a half-clear canvas backdrop, with a small
// dot, a rounded plate, a count and a corner mark on the canvas.
struct Screen {
    Stage stage{540, 960};
    Sprite* card;
    Sprite* turned;
    Image* backdrop;
    Image* dot;
    Image* plate;
    Image* corner;
    Label* count;

    Screen() {
        stage.camera()->background = kBlue;
        card = stage.sprite("Card", kWhite, 0, {-1, 1, 0});
        turned = stage.sprite("Turned", kRed, 1, {1, -1, 0});
        turned->node()->setLocalRotation(20);
        Node& c = stage.canvas();
        backdrop = ui::image(c, "Backdrop", Layout::stretch(), Color{0, 1, 0, 0.4f});
        dot = ui::image(c, "Dot", Layout::at({0, 1}, {60, 60}, {100, -300}), kRed);
        plate = ui::image(c, "Plate", Layout::centred({400, 120}, {0, -500}), Color{1, 0.8f, 0.2f, 1});
        plate->cornerRadius = 40;
        count = ui::label(c, "Count", Layout::centred({300, 100}, {0, 300}), "59", 60);
        corner = ui::image(c, "Corner", Layout::at({1, 0}, {50, 50}, {-100, 100}), kWhite);
        // The first frames draw everything: the world, then the world again under a changed canvas, which
        // keeps the still world's picture.
        render();
        corner->color = kGreen;
        render();
        corner->color = kWhite;
        render();
    }
    void render() { stage.renderer().render(stage.engine.scenes); }
    const Renderer::Stats& last() const { return stage.engine.renderer->lastFrame(); }
};

std::shared_ptr<SDL_Surface> loadPng(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    std::filesystem::remove(file);
    return std::shared_ptr<SDL_Surface>(rgba, [](SDL_Surface* s) { SDL_FreeSurface(s); });
}

// The pixels where two pictures of the same size differ.
long long differingPixels(const std::shared_ptr<SDL_Surface>& a, const std::shared_ptr<SDL_Surface>& b) {
    long long n = 0;
    for (int y = 0; y < a->h; ++y)
        n += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                         static_cast<const Uint8*>(b->pixels) + y * b->pitch, 4 * a->w) != 0;
    if (n == 0) return 0;
    n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const SDL_Color p = Stage::pixel(a, x, y), q = Stage::pixel(b, x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}

float areaOf(const std::vector<Rect>& parts) {
    float n = 0;
    for (const Rect& r : parts) n += r.w * r.h;
    return n;
}

struct Change {
    const char* what;
    std::function<void(Screen&, int step)> make;
    float mostShare;  // of the screen's pixels a frame of it may draw again; 1: the whole screen
};

const Change kChanges[] = {
    {"a small image moves",
     [](Screen& s, int step) {
         s.dot->node()->setLocalPosition({100.0f + 14 * step, -300, 0});
     },
     0.02f},
    {"a rounded plate pulses by a hundredth",
     [](Screen& s, int step) { s.plate->node()->setLocalScale(1 + 0.01f * (step % 3)); }, 0.05f},
    {"a count counts down", [](Screen& s, int step) { s.count->text = std::to_string(59 - step); }, 0.05f},
    {"a card of the world turns",
     [](Screen& s, int step) { s.turned->node()->setLocalRotation(20.0f + 7 * step); }, 0.2f},
    {"a card of the world is tinted", [](Screen& s, int step) { s.card->color = step % 2 ? kGreen : kWhite; },
     0.1f},
    {"two far corners change at once",
     [](Screen& s, int step) {
         s.dot->color = step % 2 ? kGreen : kRed;
         s.corner->color = step % 2 ? kBlack : kWhite;
     },
     0.02f},
    {"an image shown and hidden", [](Screen& s, int step) { s.corner->node()->setActive(step % 2 == 0); },
     0.02f},
    {"the backdrop over everything", [](Screen& s, int step) { s.backdrop->color.a = 0.4f + 0.05f * step; },
     1},
};

}  // namespace

TEST(PartialFrame, ASmallChangeRedrawsItsPartAndLeavesTheWholeFramesPicture) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        Screen s;
        const float screen = 540.0f * 960.0f;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            c.make(s, step);
            s.render();
            ASSERT_TRUE(s.last().drawn);
            if (c.mostShare < 1) {
                EXPECT_GT(areaOf(s.last().redrawn), 0);
                EXPECT_LE(areaOf(s.last().redrawn), c.mostShare * screen);
            } else {
                ASSERT_EQ(s.last().redrawn.size(), 1u);
                EXPECT_EQ(areaOf(s.last().redrawn), screen);
            }
        }
        const auto file = std::filesystem::temp_directory_path() / "larkspire-partial-shown.png";
        ASSERT_TRUE(s.stage.renderer().writeShown(file.string()));
        const auto shown = loadPng(file);
        const auto whole = s.stage.shot();  // the frame drawn whole
        ASSERT_TRUE(shown && whole);
        EXPECT_EQ(differingPixels(shown, whole), 0);
    }
}

// A change drawn again at two places far apart draws those two places, where the dot was and where it went,
// not the screen between them.
TEST(PartialFrame, AMoveFarAwayDrawsWhereTheDotWasAndWhereItWent) {
    Screen s;
    s.dot->node()->setLocalPosition({700, -1500, 0});
    s.render();
    ASSERT_TRUE(s.last().drawn);
    const std::vector<Rect>& parts = s.last().redrawn;
    ASSERT_EQ(parts.size(), 2u);
    const float dot = 30 * 30;  // 60 canvas units at half scale
    for (const Rect& r : parts) {
        EXPECT_GE(r.w * r.h, dot);
        EXPECT_LE(r.w * r.h, 2 * dot);  // the dot's pixels and their rounding
    }
    const auto shot = s.stage.shot();
    ASSERT_TRUE(shot);
    for (const Rect& r : parts) {  // each part holds the dot's place, drawn or now clear
        const SDL_Color mid =
            Stage::pixel(shot, static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
        EXPECT_TRUE(r.y > 480 ? mid.r > 200 && mid.g < 60 : mid.r < 60) << r.x << "," << r.y;
    }
    s.render();
    EXPECT_FALSE(s.last().drawn);
    EXPECT_TRUE(s.last().redrawn.empty());
}

// A zoom draws the pictures from rough copies by the nearest pixel; once it stops, one more frame comes
// without any change, with the smooth copies made at their new size: the picture a whole frame draws.
TEST(PartialFrame, AZoomThatStopsDrawsOnceMoreWithCopiesAtTheNewSize) {
    Stage stage(540, 960);
    Camera* cam = stage.camera();
    cam->background = kBlue;
    SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<Uint32*>(stripes->pixels)[y * stripes->pitch / 4 + x] =
                x % 2 ? SDL_MapRGBA(stripes->format, 255, 0, 0, 255)
                      : SDL_MapRGBA(stripes->format, 0, 0, 255, 255);
    stage.sprite("Striped", kWhite, 0, {0, 0, 0})->texture =
        stage.renderer().textures().fromSurface(stripes, "stripes");
    SDL_FreeSurface(stripes);
    const auto render = [&] {
        stage.renderer().render(stage.engine.scenes);
        return stage.renderer().lastFrame().drawn;
    };
    ASSERT_TRUE(render());
    for (int frame = 1; frame <= 20; ++frame) {
        cam->orthographicSize = 5 + 0.05f * frame;
        render();
    }
    int drawn = 0;
    for (int frame = 0; frame < 120; ++frame) drawn += render();
    EXPECT_EQ(drawn, 1);
    const auto file = std::filesystem::temp_directory_path() / "larkspire-zoom-shown.png";
    ASSERT_TRUE(stage.renderer().writeShown(file.string()));
    const auto shown = loadPng(file);
    const auto whole = stage.shot();
    ASSERT_TRUE(shown && whole);
    EXPECT_EQ(differingPixels(shown, whole), 0);
}
