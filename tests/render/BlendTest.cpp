// The software renderer blits its copies itself (blendCopy): the pixels must be the ones SDL's own blitter
// makes, for every alpha, on every pixel of a row (the four-at-a-time part and the rest), inside the clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/Blend.h"

using namespace eng;

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface argb(int w, int h) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface};
}

Uint32& at(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch)[x];
}

// A picture whose pixels run through every alpha, with runs of opaque and clear pixels among them, over a
// surface of varied colours and alphas.
void fill(SDL_Surface& picture, SDL_Surface& surface) {
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            const int i = y * picture.w + x;
            const Uint32 a = y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : static_cast<Uint32>(i * 7) % 256;
            at(picture, x, y) = a << 24 | static_cast<Uint32>(i * 37 % 256) << 16 |
                                static_cast<Uint32>(i * 11 % 256) << 8 | static_cast<Uint32>(255 - i % 256);
        }
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x) {
            const int i = y * surface.w + x;
            at(surface, x, y) = static_cast<Uint32>(255 - i % 3 * 40) << 24 |
                                static_cast<Uint32>(i * 13 % 256) << 16 |
                                static_cast<Uint32>(i * 29 % 256) << 8 | static_cast<Uint32>(i * 5 % 256);
        }
}

}  // namespace

TEST(Blend, CopiesBlendToTheSamePixelsAsSdl) {
    struct Case {
        const char* what;
        SDL_Rect from, to, clip;
        bool opaque;
    };
    const Case kCases[] = {
        {"whole rows of four and a rest of three", {0, 0, 23, 16}, {3, 2, 23, 16}, {0, 0, 40, 30}, false},
        {"a part of the picture", {5, 4, 9, 7}, {10, 10, 9, 7}, {0, 0, 40, 30}, false},
        {"cut by the clip", {0, 0, 23, 16}, {3, 2, 23, 16}, {7, 5, 10, 6}, false},
        {"over the surface's edges", {0, 0, 23, 16}, {-4, 20, 23, 16}, {0, 0, 40, 30}, false},
        {"opaque: copied as it is", {0, 0, 23, 16}, {3, 2, 23, 16}, {0, 0, 40, 30}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Surface picture = argb(23, 16), mine = argb(40, 30), sdl = argb(40, 30);
        fill(*picture, *mine);
        fill(*picture, *sdl);
        blendCopy(*picture, c.from, *mine, c.to, c.clip, c.opaque);
        SDL_SetSurfaceBlendMode(picture.get(), c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetClipRect(sdl.get(), &c.clip);
        SDL_Rect from = c.from, to = c.to;
        SDL_BlitSurface(picture.get(), &from, sdl.get(), &to);
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) differing += at(*mine, x, y) != at(*sdl, x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A resampled copy: each pixel the area-weighted average of the picture's pixels it covers, a clear pixel
// lending none of its colour, and a plain picture staying plain at any size.
TEST(Blend, ResampledPixelsAverageTheAreaTheyCover) {
    struct Case {
        const char* what;
        std::vector<Uint32> picture;  // one row
        int width;                    // made that wide
        std::vector<Uint32> expected;
    };
    const Case kCases[] = {
        {"three grey pixels made two",
         {0xFF000000, 0xFF5A5A5A, 0xFFB4B4B4},
         2,
         {0xFF1E1E1E, 0xFF969696}},  // (0 + 90 / 2) / 1.5 and (90 / 2 + 180) / 1.5
        {"red beside a clear green made one", {0xFFFF0000, 0x0000FF00}, 1, {0x80FF0000}},
        {"a plain colour made larger", {0xC0336699, 0xC0336699}, 5, std::vector<Uint32>(5, 0xC0336699)},
        {"two pixels made four",
         {0xFF000000, 0xFFFFFFFF},
         4,
         {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const int w = static_cast<int>(c.picture.size());
        Surface picture = argb(w, 2), out = argb(c.width, 1);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < w; ++x) at(*picture, x, y) = c.picture[static_cast<std::size_t>(x)];
        resample(*picture, {0, 0, w, 2}, *out);
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(at(*out, x, 0), c.expected[static_cast<std::size_t>(x)]) << x;
    }
}

// Down a picture taller than the rows an output row reads (the rows are made and let go on the way down):
// nine grey rows made four, each the average of the rows it covers.
TEST(Blend, ResampledRowsAverageTheRowsTheyCoverAllTheWayDown) {
    Surface picture = argb(3, 9), out = argb(3, 4);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 3; ++x)
            at(*picture, x, y) = 0xFF000000u | 0x010101u * static_cast<Uint32>(30 * y);
    resample(*picture, {0, 0, 3, 9}, *out);
    const Uint32 kGreys[] = {20, 87, 153, 220};  // 45 / 2.25, 195 / 2.25, 345 / 2.25, 495 / 2.25
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(*out, x, y), 0xFF000000u | 0x010101u * kGreys[y]) << x << "," << y;
}
