// The demonstration screen (plugged in by name, whatever the program starts with): its screenshot, its
// spin, a minute of game time.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "DemoScreen.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Label.h"
#include "support/Harness.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Answers null when the file cannot be loaded. The conversion to RGBA32 fixes the byte order at R,
// G, B, A whatever format the PNG had, which pixel() relies on.
Surface loadPng(const std::filesystem::path& file) {
    const Surface raw{IMG_Load(file.string().c_str()), SDL_FreeSurface};
    if (!raw) return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

// Expects a four-byte RGBA surface and a point inside it; neither is checked. Rows are stepped by
// pitch, as a row may be padded beyond its width times four.
SDL_Color pixel(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Pixels of a region that are strongly coloured and unlike the given background.
int colourful(const SDL_Surface& s, SDL_Rect r, SDL_Color background) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const SDL_Color c = pixel(s, x, y);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            const int away =
                std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b);
            // Neither backdrop passes: the sky (34, 58, 94) has a spread of 94 - 34 = 60 and the
            // meadow (96, 160, 88) one of 160 - 88 = 72, both under 80.
            if (hi - lo > 80 && away > 120) ++n;
        }
    return n;
}

TEST(Demo, ScreenshotShowsTheScreenWithAColourEmojiAtTheRequestedSize) {
    struct Case {
        std::vector<std::string> args;
        int w, h;
    };
    for (const auto& c : {Case{{}, 1080, 1920}, Case{{"--size", "540x960"}, 540, 960}}) {
        test::Harness h(c.args, app::installDemo);
        const auto file = h.files() / "shots/demo.png";
        h.run("wait 0.5\nscreenshot " + file.string());
        const Surface shot = loadPng(file);
        ASSERT_TRUE(shot) << IMG_GetError();
        EXPECT_EQ(shot->w, c.w);
        EXPECT_EQ(shot->h, c.h);

        const SDL_Color sky = pixel(*shot, c.w / 20, c.h / 20);
        EXPECT_EQ(sky.r, 34);
        EXPECT_EQ(sky.g, 58);
        EXPECT_EQ(sky.b, 94);
        // At 13/20 of the height a view of size 8 is at 8 - 0.65 * 16 = -2.4, just under the
        // meadow's top edge at -2.
        const SDL_Color meadow = pixel(*shot, c.w / 20, c.h * 13 / 20);
        EXPECT_EQ(meadow.g, 160) << "the background sprite is drawn";
        // The bird sits a little above the centre: a quarter of the width around it, in colour.
        const SDL_Rect bird{c.w * 3 / 8, c.h / 2 - c.h / 8, c.w / 4, c.h / 8};
        // A twentieth of the region is enough: at 1080 by 1920 it is 270 by 240, so more than 3240
        // of its 64800 pixels must be coloured.
        EXPECT_GT(colourful(*shot, bird, sky), bird.w * bird.h / 20)
            << "a colour emoji, not a grey placeholder";
        EXPECT_TRUE(h.logged("screenshot written to ")) << "the log says where";
    }
}

TEST(Demo, TheButtonSpinsTheBirdWithATween) {
    test::Harness h({}, app::installDemo);
    h.run("wait 0.2\nclick Canvas/Button\nwait 0.5");
    auto d = h.dump();
    EXPECT_EQ(d["DemoScreen"]["spins"], 1);
    EXPECT_EQ(d["DemoScreen"]["emoji"]["tweening"], true);
    // Half a second into a one-second spin the angle is well between the ends, so the wide bounds
    // prove movement without pinning the easing curve.
    const float half = d["DemoScreen"]["emoji"]["rotation"].get<float>();
    EXPECT_GT(half, 10);
    EXPECT_LT(half, 350);

    h.run("wait " + std::to_string(app::DemoScreen::kSpinSeconds));
    d = h.dump();
    EXPECT_EQ(d["DemoScreen"]["emoji"]["tweening"], false);
    EXPECT_FLOAT_EQ(d["DemoScreen"]["emoji"]["rotation"].get<float>(), 360);
    EXPECT_FLOAT_EQ(d["DemoScreen"]["emoji"]["scale"].get<float>(), 1);
    EXPECT_EQ(h.node("Canvas/Caption").get<eng::Label>()->text, "Spins: 1");

    // A press in the middle of a spin finishes it and starts the next one from there.
    h.run("click Canvas/Button\nwait 0.3\nclick Canvas/Button\nwait 2");
    d = h.dump();
    EXPECT_EQ(d["DemoScreen"]["spins"], 3);
    // One full turn from the first spin, one from the spin cut short and completed, one from the
    // last: 1080. Dropping the cut spin where it stood would end short of that.
    EXPECT_FLOAT_EQ(d["DemoScreen"]["emoji"]["rotation"].get<float>(), 3 * 360);
}

TEST(Demo, ATapOnTheButtonSpinsItToo) {
    test::Harness h({}, app::installDemo);
    const eng::Rect r = h.node("Canvas/Button").get<eng::RectTransform>()->canvasRect();
    h.driver().tap({r.x + r.w / 2, r.y + r.h / 2});
    // No frame is run between the tap and the dump, so the press has to be handled within tap()
    // itself.
    EXPECT_EQ(h.dump()["DemoScreen"]["spins"], 1);
}

TEST(Demo, AMinuteOfGameTimeRunsFrameByFrame) {
    test::Harness h({}, app::installDemo);
    h.run("click Canvas/Button\nwait 60\n");
    const auto d = h.dump();
    // The click takes no frame of its own: 60 s at 60 frames a second give exactly 3600.
    EXPECT_EQ(d["frame"], 3600);
    EXPECT_NEAR(d["time"].get<double>(), 60.0, 1e-9);
    EXPECT_EQ(d["DemoScreen"]["emoji"]["tweening"], false);
    EXPECT_EQ(d["screen"], "demo");
    EXPECT_EQ(d["panels"], nlohmann::ordered_json::array());
}

}  // namespace
