/*
 * Paints pictures by laying simple shapes over one another on a Raster, from the back to the
 * front. Static tables hold the recipes; FindBackground and FindPack look one up by id, and
 * PaintBackground, PaintAvatar and PaintPack turn a recipe into a finished Raster. The order of
 * the drawing calls is part of each picture, because a later shape covers or tints what is already
 * there. Random placement comes from a Scatter with a fixed seed, so adding, removing or
 * reordering its range calls changes everything drawn after that point.
 */
#pragma once
// The recipes of the generated art: the backgrounds (soft gradients with quiet shapes, calm in the middle
// where the board lies), the avatars (an emoji on a coloured disc) and the pack pictures (a small landscape
// with the pack's emblem). Sizes are given relative to the picture, so a recipe draws at any size.
#include <cmath>
#include <string>
#include <vector>

#include "artgen/Raster.h"
#include "artgen/Studio.h"

namespace artgen {

constexpr float kPi = 3.14159265358979f;

// Fills everything below the curve y = top(x) with the colour, its edge `feather` pixels soft.
template <class Curve>
void FillBelow(Raster& r, Curve top, Color c, float feather = 1.5f) {
    // y grows downwards, so top(x) - y is negative under the curve and Coverage reads that as
    // inside. Coverage is one half on the curve itself; with a feather of 1.5, half a pixel lower
    // gives 0.83. The distance is measured vertically, not at right angles to the curve, so the
    // soft edge looks narrower on steep slopes. No box is given, so the whole picture is visited.
    r.paint([&](float x, float y) { return Color{c.r, c.g, c.b, c.a * Coverage(top(x) - y, feather)}; });
}

// Rolling hills: a sum of two sines around the height `base` (share of the height).
inline void Hills(Raster& r, float base, float amplitude, float waves, float phase, Color c) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // The feather follows the picture width, 2 pixels at 1080 and 1.33 at 720, and Coverage never
    // lets it fall below 1.
    FillBelow(
        r,
        [&](float x) {
            // `phase` counts whole turns, so 0.5 shifts the main wave by half its length. `waves`
            // is the number of main waves across the picture.
            const float t = x / w;
            // The weights 0.7 and 0.3 add up to 1, so the curve stays within base ± amplitude:
            // base 0.80 and amplitude 0.025 on a height of 1280 give 992 to 1056. The second sine
            // runs 2.3 times as fast, which keeps the hills from all looking alike.
            return h * (base - amplitude * (0.7f * std::sin(2 * kPi * (t * waves + phase)) +
                                            0.3f * std::sin(2 * kPi * (t * waves * 2.3f + phase * 1.7f))));
        },
        c, 2.0f * w / 1080);
}

// A mountain range through peaks at (x share, height share) with straight slopes; the parts above the
// snow line (a share of the height, gently waved) are capped with snow.
inline void Mountains(Raster& r, const std::vector<std::pair<float, float>>& ridge, Color rock, Color snow,
                      float snowLine) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // Height of the ridge at x, interpolated between the two neighbouring points. The points must
    // be ordered by rising x and start at 0, and the list may not be empty; past the last point
    // the ridge runs on level. Between (0, 0.9) and (0.27, 0.85), t = 0.135 gives k = 0.5 and a
    // height share of 0.875.
    const auto ridgeAt = [&](float x) {
        const float t = x / w;
        for (std::size_t i = 0; i + 1 < ridge.size(); ++i)
            if (t <= ridge[i + 1].first) {
                const float k = (t - ridge[i].first) / (ridge[i + 1].first - ridge[i].first);
                return h * (ridge[i].second + (ridge[i + 1].second - ridge[i].second) * k);
            }
        return h * ridge.back().second;
    };
    FillBelow(r, ridgeAt, rock, 1.5f);
    // A fully transparent snow colour means a bare range; `snowLine` is then not used.
    if (snow.a <= 0) return;
    r.paint([&](float x, float y) {
        // The two sines move the snow edge by at most 0.012 of the height, so it does not look
        // ruled.
        const float line =
            h * snowLine + h * 0.008f * std::sin(x / w * 47) + h * 0.004f * std::sin(x / w * 131);
        // Snow needs both conditions, below the ridge and above the line, and the product of the
        // coverages keeps both edges soft. Parts of the ridge lower than the line get none: with a
        // line at 0.755 a peak at 0.69 is capped and a dip at 0.82 stays rock.
        const float inside = Coverage(ridgeAt(x) - y, 1.5f) * Coverage(y - line, 2.0f);
        return Color{snow.r, snow.g, snow.b, snow.a * inside};
    });
}

// Soft round lights of random sizes scattered over the picture, fewer in the middle band.
inline void Bokeh(Raster& r, std::uint64_t seed, int count, float minR, float maxR, Color c, float alphaLo,
                  float alphaHi) {
    Scatter s(seed);
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    for (int i = 0; i < count; ++i) {
        // Reaches 5% past both sides, so lights can be cut by the edge instead of all standing
        // inside it.
        const float x = s.range(-0.05f, 1.05f) * w;
        float y = s.range(0, 1) * h;
        // Two of three lights that fall into the band from 0.3 to 0.7 are moved out by 0.22 of the
        // height, upwards from the upper half and downwards from the lower. So 0.45 becomes 0.23
        // and 0.6 becomes 0.82; no moved light can land in the band again.
        if (y > h * 0.3f && y < h * 0.7f && i % 3 != 0) y = y < h * 0.5f ? y - h * 0.22f : y + h * 0.22f;
        const float radius = s.range(minR, maxR) * w;
        const float a = s.range(alphaLo, alphaHi);
        // The feather grows with the radius, so large lights are blurred in the same proportion as
        // small ones.
        r.disc(x, y, radius, {c.r, c.g, c.b, a}, radius * 0.35f);
    }
}

// A pine tree of three widening tiers on a short trunk, its foot at (x, y), `height` tall.
inline void Pine(Raster& r, float x, float y, float height, Color c) {
    const float feather = std::max(1.0f, height * 0.012f);
    // The trunk takes the lowest 0.14 of the height. The bottom tier reaches down to 0.04, so the
    // two overlap and no gap shows.
    r.roundedRect(x - height * 0.04f, y - height * 0.14f, height * 0.08f, height * 0.14f, 0, c, feather);
    // Each row gives the top, the bottom and the half width of a tier as shares of the tree
    // height, measured up from the foot. A tier starts above the bottom of the one before it. The
    // overlaps are painted twice, so a translucent colour would come out denser there.
    const float tiers[3][3] = {{1.0f, 0.55f, 0.17f}, {0.8f, 0.3f, 0.25f}, {0.58f, 0.04f, 0.32f}};
    for (const auto& [topShare, bottomShare, halfShare] : tiers) {
        const float top = y - topShare * height, bottom = y - bottomShare * height, half = halfShare * height;
        r.paint(
            [&](float px, float py) {
                // Half width of the tier at this height: zero at the tip, growing evenly to `half`
                // at the bottom.
                const float hw = half * std::clamp((py - top) / (bottom - top), 0.0f, 1.0f);
                // A pixel must be between the slanted sides, above the bottom and below the top;
                // multiplying the three coverages cuts the triangle out with soft edges.
                const float cover = Coverage(std::abs(px - x) - hw, feather) *
                                    Coverage(py - bottom, feather) * Coverage(top - py, feather);
                return Color{c.r, c.g, c.b, c.a * cover};
            },
            static_cast<int>(x - half) - 3, static_cast<int>(top) - 3, static_cast<int>(x + half) + 4,
            static_cast<int>(bottom) + 4);
    }
}

// A crescent: a disc with a second, shifted disc taken out of it.
inline void Crescent(Raster& r, float cx, float cy, float radius, Color c) {
    // The halo goes first, so the crescent lies over it at full strength.
    r.glow(cx, cy, radius * 3.2f, {c.r, c.g, c.b, 0.22f});
    r.paint(
        [&](float x, float y) {
            const float inside = Coverage(CircleDistance(x, y, cx, cy, radius), 1.5f);
            // The second disc sits to the upper right, its centre about 0.47 radii away, and
            // leaves the lower left side standing, about 0.61 radii thick at its widest. The bite
            // lowers the alpha instead of painting a sky colour, so whatever is behind shows
            // through.
            const float bite = Coverage(
                CircleDistance(x, y, cx + radius * 0.42f, cy - radius * 0.22f, radius * 0.86f), 1.5f);
            return Color{c.r, c.g, c.b, c.a * inside * (1 - bite)};
        },
        static_cast<int>(cx - radius) - 3, static_cast<int>(cy - radius) - 3,
        static_cast<int>(cx + radius) + 4, static_cast<int>(cy + radius) + 4);
}

// Tiny stars with a faint halo.
inline void Stars(Raster& r, std::uint64_t seed, int count, float maxY, Color c) {
    Scatter s(seed);
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // One unit of the 1080 wide reference canvas; at a width of 720 the stars have radii from 0.8
    // to 2.4 pixels.
    const float u = w / 1080;
    for (int i = 0; i < count; ++i) {
        const float x = s.range(0, 1) * w, y = s.range(0, maxY) * h;
        const float size = s.range(1.2f, 3.6f) * u;
        const float a = s.range(0.35f, 0.9f);
        // Only stars in the top quarter of the size range, above 3.0 of 3.6 units, get a halo.
        if (size > 3.0f * u) r.glow(x, y, size * 6, {c.r, c.g, c.b, a * 0.35f});
        r.disc(x, y, size, {c.r, c.g, c.b, a}, 1.2f);
    }
}

// Thin rings rising like bubbles.
inline void Bubbles(Raster& r, std::uint64_t seed, int count, Color c) {
    Scatter s(seed);
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    for (int i = 0; i < count; ++i) {
        const float x = s.range(0, 1) * w;
        const float y = s.range(0, 1) * h;
        const float radius = s.range(0.008f, 0.03f) * w;
        // At least 1.5 pixels wide, so the ring of a small bubble does not fade away; radii above
        // about 9.4 pixels use the 16% instead.
        const float ring = std::max(1.5f, radius * 0.16f);
        const float a = s.range(0.18f, 0.4f);
        r.paint(
            [&](float px, float py) {
                // The absolute distance to the circle less half the ring width is negative only
                // within the ring, which turns the disc into an outline.
                const float d = std::abs(CircleDistance(px, py, x, y, radius)) - ring / 2;
                // A small highlight at the upper left, inside the ring. The larger of the two
                // coverages is used below, so alpha never exceeds `a`.
                const float shine = Coverage(
                    CircleDistance(px, py, x - radius * 0.35f, y - radius * 0.35f, radius * 0.22f), 1.5f);
                return Color{c.r, c.g, c.b, a * std::max(Coverage(d, 1.5f), shine * 0.8f)};
            },
            static_cast<int>(x - radius) - 4, static_cast<int>(y - radius) - 4,
            static_cast<int>(x + radius) + 5, static_cast<int>(y + radius) + 5);
    }
}

// Soft beams of light fanning down from a point above the picture.
inline void Rays(Raster& r, float originX, Color c, int beams) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // The origin lies a quarter of the height above the picture, so y - oy is positive for each
    // pixel and the angles stay within a quarter turn of straight down.
    const float ox = originX * w, oy = -0.25f * h;
    r.paint([&](float x, float y) {
        const float angle = std::atan2(x - ox, y - oy);
        // Beams repeat every 180 / `beams` degrees, so 5 puts them 36 degrees apart; how many are
        // seen depends on how wide the picture looks from the origin.
        const float band = 0.5f + 0.5f * std::cos(angle * beams * 2.0f);
        // Reaches zero at about 0.91 of the height, so the beams end before the bottom edge.
        const float fade = std::max(0.0f, 1 - (y / h) * 1.1f);
        // The sixth power narrows the beams: halfway down the cosine, 0.5 becomes about 0.016.
        return Color{c.r, c.g, c.b, c.a * std::pow(band, 6.0f) * fade};
    });
}

// Polka dots on a slanted lattice.
inline void Dots(Raster& r, float spacing, float radius, Color c) {
    const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    const float step = spacing * w, rad = radius * w;
    // Rows are 0.866 steps apart, which with the half step shift makes triangles of equal sides.
    // Both loops start at -1 and run past the far edge so that cut dots fill the borders.
    // `spacing` must be above zero, or the loops would not end.
    for (int row = -1; row * step * 0.866f < h + step; ++row)
        for (int col = -1; col * step < w + step; ++col) {
            // For row -1 the remainder is -1, which also counts as true, so odd rows are shifted
            // above the picture as well.
            const float x = col * step + (row % 2 ? step / 2 : 0);
            const float y = row * step * 0.866f;
            r.disc(x, y, rad, c, 1.5f);
        }
}

// A soft cloud: the union of a few round puffs along a flat base, drawn once so overlaps do not darken.
inline void Cloud(Raster& r, float cx, float cy, float width, Color c) {
    // Offset x, offset y and radius of each puff, as shares of the cloud's width. All five reach
    // lower than 0.16, where the underside is cut.
    const float puffs[5][3] = {{-0.36f, 0.06f, 0.2f},
                               {-0.14f, -0.08f, 0.27f},
                               {0.12f, -0.04f, 0.3f},
                               {0.34f, 0.07f, 0.19f},
                               {0.0f, 0.1f, 0.22f}};
    const float feather = width * 0.08f;
    r.paint(
        [&](float x, float y) {
            // The smallest distance to the puffs describes their union; taking the larger of that
            // and the distance to the base line then cuts it flat.
            float d = 1e9f;
            for (const auto& p : puffs)
                d = std::min(d, CircleDistance(x, y, cx + p[0] * width, cy + p[1] * width, p[2] * width));
            // A flat underside.
            d = std::max(d, y - (cy + width * 0.16f));
            return Color{c.r, c.g, c.b, c.a * Coverage(d, feather)};
        },
        static_cast<int>(cx - width * 0.7f), static_cast<int>(cy - width * 0.5f),
        static_cast<int>(cx + width * 0.7f) + 1, static_cast<int>(cy + width * 0.35f) + 1);
}

struct BackgroundRecipe {
    int id;
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they take all
    // sizes from the Raster.
    void (*paint)(Raster&);
};

inline const std::vector<BackgroundRecipe>& Backgrounds() {
    // Built on first use and kept until the program ends, so the pointers FindBackground returns
    // stay valid.
    static const std::vector<BackgroundRecipe> recipes = {
        {0, "Lavender Sky",
         [](Raster& r) {
             r.verticalGradient(Hex(0xA99BEB), Hex(0xF3C4DC));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.5f, h * 0.34f, w * 0.9f, Hex(0xFFFFFF, 0.28f));
             Bokeh(r, 11, 26, 0.02f, 0.11f, Hex(0xFFFFFF), 0.06f, 0.16f);
         }},
        {1, "Mint Meadow",
         [](Raster& r) {
             r.verticalGradient(Hex(0xB6E9F2), Hex(0xE4F7D7));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.82f, h * 0.08f, w * 0.55f, Hex(0xFFF6C4, 0.7f));
             // The far hills come first and palest; each nearer row starts lower and covers the
             // foot of the one behind.
             Hills(r, 0.80f, 0.025f, 1.1f, 0.15f, Hex(0xB5E3B0));
             Hills(r, 0.85f, 0.022f, 1.4f, 0.55f, Hex(0x9AD69B));
             Hills(r, 0.91f, 0.018f, 1.8f, 0.3f, Hex(0x84C986));
         }},
        {2, "Peach Sunset",
         [](Raster& r) {
             r.verticalGradient(Hex(0xFFC9A3), Hex(0xF59BA8));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.5f, h * 0.14f, w * 0.8f, Hex(0xFFF1C7, 0.7f));
             // Two clouds near the top and two near the bottom leave the middle free.
             Cloud(r, w * 0.22f, h * 0.1f, w * 0.42f, Hex(0xFFFFFF, 0.32f));
             Cloud(r, w * 0.8f, h * 0.2f, w * 0.34f, Hex(0xFFFFFF, 0.26f));
             Cloud(r, w * 0.15f, h * 0.86f, w * 0.5f, Hex(0xFFE3E0, 0.3f));
             Cloud(r, w * 0.85f, h * 0.93f, w * 0.46f, Hex(0xFFE3E0, 0.28f));
         }},
        {3, "Ocean Breeze",
         [](Raster& r) {
             r.verticalGradient(Hex(0xA5E4F2), Hex(0x5DB5D6));
             Rays(r, 0.35f, Hex(0xFFFFFF, 0.22f), 5);
             Bubbles(r, 33, 34, Hex(0xFFFFFF));
         }},
        {4, "Candy Dots",
         [](Raster& r) {
             r.verticalGradient(Hex(0xFFD2E6), Hex(0xFFE6CF));
             Dots(r, 0.09f, 0.012f, Hex(0xFFFFFF, 0.42f));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             // Laid over the dots, so it pales them towards the middle of the picture.
             r.glow(w * 0.5f, h * 0.45f, w * 0.8f, Hex(0xFFF3F8, 0.35f));
         }},
        {5, "Forest Mist",
         [](Raster& r) {
             r.verticalGradient(Hex(0xDCEFD8), Hex(0xA8CFA5));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.3f, h * 0.1f, w * 0.6f, Hex(0xFFFFF0, 0.5f));
             // One Scatter serves all three rows, so each continues the sequence and gets its own
             // spacing and tree sizes.
             Scatter s(55);
             const Color layers[3] = {Hex(0xBCDAB5), Hex(0x98C593), Hex(0x74AB72)};
             for (int layer = 0; layer < 3; ++layer) {
                 // Nearer rows stand lower and grow taller: on a height of 1280 the feet are at
                 // about 1114, 1171 and 1229 and the trees measure 128, 160 and 192 before the
                 // random scaling.
                 const float foot = h * (0.87f + 0.045f * layer);
                 const float tall = h * (0.1f + 0.025f * layer);
                 for (int i = 0; i < 10; ++i) {
                     // Ten trees spread from edge to edge with a little jitter. The middle row is
                     // shifted by 0.05 of the width so its trees do not line up with the others.
                     const float x = w * (i / 9.0f + s.range(-0.035f, 0.035f) + (layer % 2) * 0.05f);
                     // Foliage ends 0.04 of a tree above the foot, at most 0.048 of `tall` for the
                     // largest. The ground fill below begins at 0.05, so it reaches the foliage of
                     // even that tree.
                     Pine(r, x, foot, tall * s.range(0.8f, 1.2f), layers[layer]);
                 }
                 // The ground hides the trunks, so no lighter strip of the row behind shows between them.
                 FillBelow(
                     r, [&](float) { return foot - tall * 0.05f; }, layers[layer], 2);
             }
         }},
        {6, "Golden Dunes",
         [](Raster& r) {
             r.verticalGradient(Hex(0xFFE9B8), Hex(0xF6C27E));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.7f, h * 0.14f, w * 0.5f, Hex(0xFFFBEA, 0.8f));
             r.disc(w * 0.7f, h * 0.14f, w * 0.09f, Hex(0xFFF6D8, 0.9f), 3);
             Hills(r, 0.83f, 0.03f, 0.8f, 0.1f, Hex(0xF2C27C));
             Hills(r, 0.89f, 0.025f, 1.2f, 0.6f, Hex(0xE8AE66));
             Hills(r, 0.95f, 0.015f, 1.5f, 0.35f, Hex(0xDB9C55));
         }},
        {7, "Starry Night",
         [](Raster& r) {
             r.verticalGradient(Hex(0x1F2660), Hex(0x5A3F8F));
             const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
             r.glow(w * 0.2f, h * 0.55f, w * 0.7f, Hex(0x8B6FD6, 0.25f));
             r.glow(w * 0.85f, h * 0.3f, w * 0.5f, Hex(0x4FA3D9, 0.18f));
             Stars(r, 77, 140, 1.0f, Hex(0xFFFFFF));
             Crescent(r, w * 0.78f, h * 0.09f, w * 0.06f, Hex(0xFFF2B8));
         }},
        {8, "Snowy Peaks",
         [](Raster& r) {
             r.verticalGradient(Hex(0xC5DFF7), Hex(0xF1F7FD));
             Mountains(r,
                       {{0, 0.82f}, {0.18f, 0.72f}, {0.36f, 0.8f}, {0.58f, 0.69f}, {0.8f, 0.79f}, {1, 0.73f}},
                       Hex(0xB3CCE6), Hex(0xF7FBFF), 0.755f);
             // The nearer range is passed a clear snow colour, which makes Mountains stop after
             // the rock.
             Mountains(r, {{0, 0.9f}, {0.27f, 0.85f}, {0.52f, 0.91f}, {0.74f, 0.86f}, {1, 0.92f}},
                       Hex(0x93B1D4), {0, 0, 0, 0}, 0);
             // With such small radii, 2 to 6 pixels at a width of 720, the lights pass for
             // snowflakes.
             Bokeh(r, 88, 60, 0.003f, 0.008f, Hex(0xFFFFFF), 0.5f, 0.85f);
         }},
    };
    return recipes;
}

// The first entry with the id wins; null means there is no recipe, which MakeJobs reports as a
// ToolError.
inline const BackgroundRecipe* FindBackground(int id) {
    for (const BackgroundRecipe& b : Backgrounds())
        if (b.id == id) return &b;
    return nullptr;
}

inline Raster PaintBackground(const BackgroundRecipe& recipe, int width, int height) {
    // Starts opaque, and laying colours over an opaque pixel keeps it opaque, so savePng can write
    // RGB without alpha.
    Raster r(width, height, {0, 0, 0, 1});
    recipe.paint(r);
    return r;
}

struct AvatarRecipe {
    const char* face;
    std::uint32_t top, bottom;
};

// Avatar n is the n-th entry (the avatar id is an index into the list).
inline const std::vector<AvatarRecipe>& Avatars() {
    // Since the position is the id, new avatars belong at the end; inserting or removing one
    // earlier renumbers all that follow.
    static const std::vector<AvatarRecipe> recipes = {
        {"🐱", 0x8ED0FA, 0x4A9EE8}, {"🐶", 0xFFB0A0, 0xF0707A}, {"🦊", 0x86E0D4, 0x36B0A6},
        {"🐼", 0xB8EA8E, 0x6CC24A}, {"🐨", 0xFFD09C, 0xF7A35C}, {"🐯", 0xC8B4F8, 0x8C74E6},
        {"🐸", 0xFFC2DA, 0xF57FAE}, {"🐰", 0xFFE791, 0xF2BC32}, {"🐵", 0xA9EFD0, 0x4FC99A},
        {"🐻", 0xA3AEF8, 0x5B6BE0}, {"🐷", 0x91E8EC, 0x34BFC9}, {"🦁", 0xFF9E9E, 0xE35D6A},
    };
    return recipes;
}

inline Raster PaintAvatar(Studio& studio, const AvatarRecipe& recipe, int side) {
    // Starts clear, so the corners outside the disc stay transparent.
    Raster r(side, side);
    const float c = side / 2.0f, radius = side * 0.47f;
    const Color top = Hex(recipe.top), bottom = Hex(recipe.bottom);
    // From back to front: a soft shadow slightly lower, a white disc, and the coloured disc on
    // top. At a side of 256 the coloured radius is 120.3 and the white one 126.7, which leaves a
    // rim of 6.4 pixels.
    r.disc(c, c + side * 0.012f, radius + side * 0.02f, Hex(0x000000, 0.18f), side * 0.03f);
    r.disc(c, c, radius + side * 0.025f, Hex(0xFFFFFF));
    r.paint([&](float x, float y) {
        // The gradient runs over the height of the disc, not of the picture, so the top and bottom
        // colours are reached exactly at its edges.
        Color g = Mix(top, bottom, std::clamp((y - (c - radius)) / (2 * radius), 0.0f, 1.0f));
        g.a = Coverage(CircleDistance(x, y, c, c, radius), 1.2f);
        return g;
    });
    // The shine is added before the face, so it lights the disc without paling the emoji.
    r.glow(c - radius * 0.3f, c - radius * 0.45f, radius * 0.8f, Hex(0xFFFFFF, 0.35f));
    r.drawFitted(studio.emoji(recipe.face), c, c + side * 0.02f, side * 0.62f);
    return r;
}

enum class Ground { Hills, Sea, Dunes, Snow, Night };

struct PackRecipe {
    int pacckID;
    std::uint32_t skyTop, skyBottom, ground;
    Ground kind;
    const char* emblem;
    // PaintPack draws the first two, left then right; further entries are ignored and a shorter
    // list leaves the place empty.
    std::vector<const char*> accents;
};

inline const std::vector<PackRecipe>& Packs() {
    static const std::vector<PackRecipe> recipes = {
        {0, 0x9FD8FF, 0xE2F4FF, 0x8CD27E, Ground::Hills, "🌻", {"🐝", "🌼"}},
        {1, 0xFFE0AE, 0xFFF4DE, 0x9DCB6B, Ground::Hills, "🍎", {"🌳", "🍐"}},
        {2, 0x7ED3EE, 0x3C98CC, 0xF4D9A0, Ground::Sea, "🐠", {"🐚", "🦀"}},
        {3, 0xFFC4E0, 0xFFE8F2, 0xF7A2CA, Ground::Hills, "🍭", {"🧁", "🍬"}},
        {4, 0xCFE9C6, 0x9CCB95, 0x5E9E62, Ground::Hills, "🦉", {"🌲", "🍄"}},
        {5, 0xFFD698, 0xFFEDCB, 0xE9B465, Ground::Dunes, "🐪", {"🌵", "🌵"}},
        {6, 0xB6DAF8, 0xEDF6FF, 0xFFFFFF, Ground::Snow, "⛄", {"🐧", "❄"}},
        {7, 0x3B2C6E, 0x9A4B72, 0x2A1E4D, Ground::Night, "🏮", {"🏮", "🥮"}},
        {8, 0x18204F, 0x3F3A8C, 0x14193D, Ground::Night, "🔭", {"⭐", "🌙"}},
        {9, 0xA3E6FF, 0xE0F7FF, 0x56C2E0, Ground::Sea, "🌈", {"🏝", "🦜"}},
    };
    return recipes;
}

inline const PackRecipe* FindPack(int pacckID) {
    for (const PackRecipe& p : Packs())
        if (p.pacckID == pacckID) return &p;
    return nullptr;
}

// A blurred dark copy of a glyph a little below it, so it stands on the picture.
inline void SoftShadow(Raster& r, const Raster& glyph, float cx, float cy, float box) {
    // Blurring needs only the outline, so the glyph is first turned into one dark colour with its
    // alpha kept.
    const Raster shadow = glyph.silhouette(Hex(0x1A1020)).blurred(8);
    // The blurred copy carries a margin of 8 source pixels on each side; keep the glyph's own scale.
    const float k = box / std::max(glyph.width(), glyph.height());
    // A glyph 160 wide in a box of 80 has k = 0.5; its blurred copy is 176 wide and is drawn at
    // 88, so the dark shape matches the glyph and only the blur reaches past it.
    const float w = shadow.width() * k, h = shadow.height() * k;
    r.draw(shadow, cx - w / 2, cy - h / 2 + box * 0.06f, w, h, 0.3f);
}

inline Raster PaintPack(Studio& studio, const PackRecipe& recipe, int width, int height) {
    Raster r(width, height, {0, 0, 0, 1});
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    r.verticalGradient(Hex(recipe.skyTop), Hex(recipe.skyBottom));
    const Color ground = Hex(recipe.ground);
    // Each case draws its scenery over the sky, distant parts first and the ground colour nearest.
    switch (recipe.kind) {
        case Ground::Hills:
            r.glow(w * 0.8f, h * 0.15f, w * 0.35f, Hex(0xFFFBE0, 0.7f));
            Hills(r, 0.76f, 0.05f, 1.0f, 0.2f, Mix(ground, Hex(0xFFFFFF), 0.3f));
            Hills(r, 0.86f, 0.04f, 1.4f, 0.6f, ground);
            break;
        case Ground::Sea:
            r.glow(w * 0.25f, h * 0.1f, w * 0.4f, Hex(0xFFFFFF, 0.4f));
            // The pack id is part of the seed, so two sea pictures do not share the same bubbles;
            // the night stars do likewise.
            Bubbles(r, 2 + recipe.pacckID, 10, Hex(0xFFFFFF));
            Hills(r, 0.9f, 0.03f, 1.2f, 0.1f, ground);
            break;
        case Ground::Dunes:
            r.disc(w * 0.8f, h * 0.2f, h * 0.12f, Hex(0xFFF7DA), 3);
            Hills(r, 0.8f, 0.05f, 0.7f, 0.1f, Mix(ground, Hex(0xFFFFFF), 0.25f));
            Hills(r, 0.9f, 0.04f, 1.1f, 0.5f, ground);
            break;
        case Ground::Snow:
            // The snow line at 0.53 caps the peaks at 0.42 and 0.38 and leaves the lower points
            // bare.
            Mountains(r, {{0, 0.7f}, {0.22f, 0.42f}, {0.45f, 0.66f}, {0.7f, 0.38f}, {1, 0.64f}},
                      Hex(0xA9C4E0), Hex(0xFFFFFF), 0.53f);
            Hills(r, 0.9f, 0.025f, 1.0f, 0.3f, ground);
            Bokeh(r, 60, 24, 0.004f, 0.01f, Hex(0xFFFFFF), 0.6f, 0.9f);
            break;
        case Ground::Night:
            Stars(r, 80 + recipe.pacckID, 50, 0.8f, Hex(0xFFFFFF));
            Hills(r, 0.88f, 0.03f, 1.0f, 0.4f, ground);
            break;
    }
    // The emblem large in the middle with a soft halo, its two companions smaller on either side.
    r.glow(w * 0.5f, h * 0.52f, h * 0.55f, Hex(0xFFFFFF, recipe.kind == Ground::Night ? 0.22f : 0.45f));
    for (std::size_t i = 0; i < recipe.accents.size() && i < 2; ++i) {
        // At 512 x 288 the companions are 97.9 across and centred at x 102.4 and 409.6, so they
        // end about 18 pixels short of the emblem, which spans 169.6 to 342.4. A narrower picture
        // would bring them together.
        const float x = w * (i == 0 ? 0.2f : 0.8f), y = h * (i == 0 ? 0.62f : 0.58f);
        const Raster& accent = studio.emoji(recipe.accents[i]);
        SoftShadow(r, accent, x, y, h * 0.34f);
        r.drawFitted(accent, x, y, h * 0.34f);
    }
    const Raster& emblem = studio.emoji(recipe.emblem);
    // The shadow must come before its glyph, or it would darken it.
    SoftShadow(r, emblem, w * 0.5f, h * 0.5f, h * 0.6f);
    r.drawFitted(emblem, w * 0.5f, h * 0.5f, h * 0.6f);
    return r;
}

}  // namespace artgen
