/*
 * Paints the card bodies, shadows, highlights, panels, glows and backdrops in code, with no image
 * files. Each picture function hands Paint a shade function that answers the colour at one pixel
 * centre. Shapes come from RoundedBox, whose distance Coverage turns into a soft edge, and Over
 * stacks the layers from back to front, so the order of its calls decides what shows. Paint may
 * shade just a half or a quarter and mirror it, so a shade must be symmetric in the way its Mirror
 * value says.
 */
#include "board/CardArt.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "board/TileSet.h"

namespace CardArt {

namespace {

// Signed distance from a point to a rounded rectangle centred at c with half sizes h and corner radius r.
float RoundedBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // Negative inside, zero on the edge, positive outside. For half sizes 10 and radius 2, a point
    // 13 to the right of the centre gives qx = 5 and qy = -8, so 5 + 0 - 2 = 3; the centre itself
    // gives -10.
    const float qx = std::abs(px - cx) - (hx - r);
    const float qy = std::abs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The edge is a ramp one pixel wide: 1 from half a pixel inside, 0.5 on the edge, 0 from half a
// pixel outside.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// An S-curve from 0 at e0 to 1 at e1, flat at both ends so no band shows where a fade starts or
// stops. The two edges must differ, or it divides by zero.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Alpha is blended too, and t is not clamped here.
eng::Color Mix(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

eng::Color Darker(eng::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Premultiplied-free "over" of a colour with coverage onto an accumulated pixel.
void Over(eng::Color& dst, eng::Color src, float coverage) {
    const float a = src.a * coverage;
    // The colours are divided by the resulting alpha, so white at half coverage on an empty pixel
    // stays white with alpha 0.5 instead of turning grey. When both are fully transparent there is
    // nothing to divide by, hence the early return.
    const float out = a + dst.a * (1 - a);
    if (out <= 0) {
        dst = {0, 0, 0, 0};
        return;
    }
    dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / out;
    dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / out;
    dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / out;
    dst.a = out;
}

// Which halves of a picture mirror the other: its shade is then worked out for one half (or quarter) and
// copied, pixel for pixel the same, since pixel centres lie at the same distance from the middle.
enum class Mirror { None, LeftRight, Both };

// Fills a new RGBA surface pixel by pixel (pixel centres at x + 0.5, y + 0.5) and wraps it as a texture.
template <class Shade>
eng::TexturePtr Paint(int width, int height, const std::string& name, Mirror mirror, Shade shade) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        // Rounding up includes the middle line of an odd size: a width of 5 shades columns 0 to 2,
        // and column 2 is its own mirror.
        const int columns = mirror == Mirror::None ? width : (width + 1) / 2;
        const int rows = mirror == Mirror::Both ? (height + 1) / 2 : height;
        const auto byte = [](float v) {
            return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        for (int y = 0; y < rows; ++y) {
            // Rows are found by pitch, since a surface may pad them beyond width * 4 bytes.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < columns; ++x) {
                const eng::Color c = shade(x + 0.5f, y + 0.5f);
                const Uint8 bytes[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
                // RGBA32 means the bytes lie in the order r, g, b, a in memory on any machine, so
                // they are copied as bytes rather than shifted into a number.
                std::memcpy(row + x, bytes, 4);
                row[width - 1 - x] = row[x];
            }
            // Runs once the row's right half has been filled in, so the lower half receives
            // complete rows.
            if (mirror == Mirror::Both)
                std::memcpy(static_cast<Uint8*>(s->pixels) + (height - 1 - y) * s->pitch, row,
                            4 * static_cast<std::size_t>(width));
        }
    }
    return std::make_shared<const eng::Texture>(s, name);
}

// An unreadable colour in a style falls back to the built-in one, so the picture is still drawn.
eng::Color ColorOr(std::string_view text, eng::Color fallback) {
    return ParseColor(text).value_or(fallback);
}

}  // namespace

// Takes "#" with six or eight hex digits; with six, alpha keeps its preset 255.
std::optional<eng::Color> ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    int parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const char* first = text.data() + 1 + i;
        // Reading has to use both characters: "1g" stops after the 1 and is refused.
        const auto [end, ec] = std::from_chars(first, first + 2, parts[i / 2], 16);
        if (ec != std::errc() || end != first + 2) return std::nullopt;
    }
    return eng::Color::rgba255(parts[0], parts[1], parts[2], parts[3]);
}

// Four layers: outline, thick edge, face and gloss. At 100 pixels with an edgeDepth of 0.1 the rim
// is 2 and the face runs from y = 2 to 100 * 0.9 - 2 = 88, leaving the edge visible below it. The
// shading changes from top to bottom, so only left and right can mirror.
eng::TexturePtr Body(const CardBodyStyle& style, int pixels) {
    const float p = static_cast<float>(pixels);
    const float radius = std::clamp(style.cornerRadius, 0.0f, 0.5f) * p;
    // Up to 75 pixels the floor of 1.5 applies, which keeps the outline visible on small cards.
    const float rim = std::max(1.5f, p * 0.02f);
    const float faceBottom = p * (1 - std::clamp(style.edgeDepth, 0.0f, 0.4f)) - rim;
    const eng::Color outline = ColorOr(style.outline, eng::Color::rgba255(154, 119, 75));
    const eng::Color edge = ColorOr(style.edge, eng::Color::rgba255(216, 184, 136));
    const eng::Color face = ColorOr(style.face, eng::Color::rgba255(255, 249, 238));
    const eng::Color faceShade = ColorOr(style.faceShade, eng::Color::rgba255(241, 227, 202));
    const float c = p / 2;
    return Paint(pixels, pixels, "card body", Mirror::LeftRight, [&](float x, float y) {
        eng::Color out{0, 0, 0, 0};
        // The half pixel held back puts the straight sides on the outermost pixel centres, which
        // get half coverage, so the soft edge fits inside the picture.
        Over(out, outline, Coverage(RoundedBox(x, y, c, c, c - 0.5f, c - 0.5f, radius)));
        // The lower edge darkens towards the bottom, so the card reads as a thick tile.
        const float edgeT = Smooth(faceBottom - rim, p, y);
        Over(out, Mix(edge, Darker(edge, 0.82f), edgeT),
             Coverage(RoundedBox(x, y, c, c, c - rim, c - rim, std::max(radius - rim, 0.0f))));
        const float fh = (faceBottom - rim) / 2;
        // The floor of 1 keeps a tiny picture from dividing by zero.
        const float faceT = std::clamp((y - rim) / std::max(faceBottom - rim, 1.0f), 0.0f, 1.0f);
        const float faceD = RoundedBox(x, y, c, rim + fh, c - rim, fh, std::max(radius - rim, 0.0f));
        Over(out, Mix(face, faceShade, faceT), Coverage(faceD));
        // A thin light line along the top of the face.
        const float gloss = Coverage(faceD) * (1 - Smooth(0, p * 0.06f, y - rim)) * 0.55f;
        // Strongest at 0.55 and gone 6% of the picture's height below the rim; the face's coverage
        // is a factor, so the light does not spill past the rounded corners.
        Over(out, {1, 1, 1, 1}, gloss);
        return out;
    });
}

eng::TexturePtr Shadow(const CardBodyStyle& style, int pixels) {
    const float p = static_cast<float>(pixels);
    const float margin = kShadowMargin * p;
    // The picture is larger than the card by the margin on each side, so whoever draws it must
    // scale it by the same share for the shadow to match the body.
    const int side = static_cast<int>(std::lround(p + 2 * margin));
    const float c = side / 2.0f;
    const float radius = std::clamp(style.cornerRadius, 0.0f, 0.5f) * p;
    eng::Color colour = ColorOr(style.shadow, eng::Color::rgba255(42, 28, 14));
    const float alpha = std::clamp(style.shadowAlpha, 0.0f, 1.0f);
    return Paint(side, side, "card shadow", Mirror::Both, [&](float x, float y) {
        const float d = RoundedBox(x, y, c, c, p / 2, p / 2, radius);
        eng::Color out = colour;
        // Full strength from 0.6 margins inside the card's edge, fading to nothing one margin
        // outside; on the edge itself about 68% is left. This replaces any alpha given in the
        // shadow's colour text.
        out.a = alpha * (1 - Smooth(-margin * 0.6f, margin, d));
        return out;
    });
}

// Uses the same box and radius as the outline layer of Body, so at equal size it covers the card
// exactly.
eng::TexturePtr Highlight(const CardBodyStyle& style, int pixels) {
    const float p = static_cast<float>(pixels);
    const float radius = std::clamp(style.cornerRadius, 0.0f, 0.5f) * p;
    const float c = p / 2;
    return Paint(pixels, pixels, "card highlight", Mirror::Both, [&](float x, float y) {
        return eng::Color{1, 1, 1, Coverage(RoundedBox(x, y, c, c, c - 0.5f, c - 0.5f, radius))};
    });
}

// Here radius and rimWidth are in pixels, not shares of the size. The inner radius shrinks by the
// rim's width, which keeps the rim even around the corners.
eng::TexturePtr Panel(int width, int height, float radius, eng::Color top, eng::Color bottom, eng::Color rim,
                      float rimWidth) {
    const float cx = width / 2.0f, cy = height / 2.0f;
    return Paint(width, height, "panel", Mirror::LeftRight, [&](float x, float y) {
        eng::Color out{0, 0, 0, 0};
        Over(out, rim, Coverage(RoundedBox(x, y, cx, cy, cx - 0.5f, cy - 0.5f, radius)));
        Over(out, Mix(top, bottom, y / height),
             Coverage(
                 RoundedBox(x, y, cx, cy, cx - rimWidth, cy - rimWidth, std::max(radius - rimWidth, 0.0f))));
        return out;
    });
}

eng::TexturePtr Glow(int pixels) {
    const float c = pixels / 2.0f;
    return Paint(pixels, pixels, "glow", Mirror::Both, [&](float x, float y) {
        const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
        // r is 0 in the middle and 1 at the middle of each side. The core starts at 0.55 squared,
        // about 0.3, and the ring peaks at r = 0.78 and ends 0.12 to either side; in the corners r
        // is above 1 and both are 0.
        const float core = std::max(0.0f, 1 - r) * 0.55f;
        const float ring = std::max(0.0f, 1 - std::abs(r - 0.78f) / 0.12f);
        return eng::Color{1, 1, 1, std::clamp(core * core + ring * 0.9f, 0.0f, 1.0f)};
    });
}

eng::TexturePtr Backdrop(int width, int height, eng::Color top, eng::Color bottom, eng::Color glow) {
    return Paint(width, height, "backdrop", Mirror::LeftRight, [&](float x, float y) {
        eng::Color out = Mix(top, bottom, y / height);
        // The glow is centred 38% of the way down, so top and bottom cannot mirror. It reaches
        // about 0.42 of the width sideways and 0.29 of the height up and down.
        const float dx = (x - width * 0.5f) / width, dy = (y - height * 0.38f) / height;
        const float g = std::max(0.0f, 1 - std::sqrt(dx * dx * 1.6f + dy * dy * 3.2f) * 1.9f);
        Over(out, glow, g * g);
        // Keeps the backdrop opaque even when the colours passed in are translucent.
        out.a = 1;
        return out;
    });
}

}  // namespace CardArt
