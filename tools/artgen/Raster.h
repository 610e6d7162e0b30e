#pragma once
// A float RGBA picture for composing the game's generated art: premultiplied colour, shapes drawn with
// anti-aliased coverage, pictures placed with area-averaged scaling (so a glyph shrunk to a third keeps its
// detail instead of flickering), and a PNG writer. Every step is plain arithmetic: the same input gives the
// same bytes.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/ToolArgs.h"
#include "platform/core/Math.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace artgen {

using eng::Color;

// Premultiplied pixel.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Pixel Premultiply(Color c, float coverage = 1) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

inline float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Signed distances (negative inside), in pixels.
inline float CircleDistance(float px, float py, float cx, float cy, float r) {
    return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
}
inline float RoundedBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(px - cx) - (hx - r);
    const float qy = std::abs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// Coverage of a pixel by a shape at that signed distance, with a soft edge `feather` pixels wide
// (a feather of 1 is a crisp anti-aliased edge).
inline float Coverage(float distance, float feather = 1) {
    const float f = std::max(feather, 1.0f);
    return std::clamp(0.5f - distance / f, 0.0f, 1.0f);
}

class Raster {
public:
    Raster(int width, int height, Color fill = {0, 0, 0, 0})
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * height, Premultiply(fill)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Lays a premultiplied colour over one pixel.
    void over(int x, int y, Pixel p) {
        Pixel& d = at(x, y);
        const float k = 1 - p.a;
        d = {p.r + d.r * k, p.g + d.g * k, p.b + d.b * k, p.a + d.a * k};
    }

    // Every pixel gets shade(x, y) (pixel centres at +0.5), a straight colour whose alpha is its coverage,
    // laid over what is there. Only the pixels of the box [x0, x1) x [y0, y1) are visited.
    template <class Shade>
    void paint(Shade shade, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, width_), y1 = std::min(y1, height_);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = shade(x + 0.5f, y + 0.5f);
                if (c.a > 0) over(x, y, Premultiply(c));
            }
    }

    // A vertical gradient over everything, top to bottom.
    void verticalGradient(Color top, Color bottom) {
        paint([&](float, float y) { return Mix(top, bottom, y / height_); });
    }

    void disc(float cx, float cy, float r, Color c, float feather = 1) {
        const int m = static_cast<int>(std::ceil(feather)) + 2;
        paint(
            [&](float x, float y) {
                return Color{c.r, c.g, c.b, c.a * Coverage(CircleDistance(x, y, cx, cy, r), feather)};
            },
            static_cast<int>(cx - r) - m, static_cast<int>(cy - r) - m, static_cast<int>(cx + r) + m + 1,
            static_cast<int>(cy + r) + m + 1);
    }

    // A round glow: full colour at the centre fading to nothing at radius r.
    void glow(float cx, float cy, float r, Color c) {
        paint(
            [&](float x, float y) {
                const float t = std::max(0.0f, 1 - std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r);
                return Color{c.r, c.g, c.b, c.a * t * t};
            },
            static_cast<int>(cx - r) - 1, static_cast<int>(cy - r) - 1, static_cast<int>(cx + r) + 2,
            static_cast<int>(cy + r) + 2);
    }

    void roundedRect(float x, float y, float w, float h, float radius, Color c, float feather = 1) {
        const float hx = w / 2, hy = h / 2;
        const int m = static_cast<int>(std::ceil(feather)) + 2;
        paint(
            [&](float px, float py) {
                return Color{
                    c.r, c.g, c.b,
                    c.a * Coverage(RoundedBoxDistance(px, py, x + hx, y + hy, hx, hy, radius), feather)};
            },
            static_cast<int>(x) - m, static_cast<int>(y) - m, static_cast<int>(x + w) + m + 1,
            static_cast<int>(y + h) + m + 1);
    }

    // Places a picture in the box (x, y, w, h), scaled to fill it, at that opacity and tint.
    void draw(const Raster& src, float x, float y, float w, float h, float alpha = 1,
              Color tint = {1, 1, 1, 1}) {
        if (w <= 0 || h <= 0 || src.width_ == 0 || src.height_ == 0) return;
        const std::vector<Span> cols = Spans(src.width_, x, w, width_);
        const std::vector<Span> rows = Spans(src.height_, y, h, height_);
        const float fx = src.width_ / w, fy = src.height_ / h;
        const bool upX = fx < 1, upY = fy < 1;
        for (const Span& row : rows) {
            for (const Span& col : cols) {
                Pixel p = upX || upY ? src.bilinear(col, row) : src.boxAverage(col, row, fx, fy);
                const float k = alpha;
                p = {p.r * k * tint.r, p.g * k * tint.g, p.b * k * tint.b, p.a * k};
                over(col.pixel, row.pixel, p);
            }
        }
    }

    // The picture fitted into the box keeping its proportions, centred.
    void drawFitted(const Raster& src, float cx, float cy, float box, float alpha = 1) {
        const float k = box / std::max(src.width_, src.height_);
        const float w = src.width_ * k, h = src.height_ * k;
        draw(src, cx - w / 2, cy - h / 2, w, h, alpha);
    }

    // A copy of a texture's pixels (straight RGBA in memory, whatever the surface's channel order).
    static Raster FromTexture(const eng::Texture& texture) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(texture.surface(), SDL_PIXELFORMAT_RGBA32, 0);
        if (!s)
            throw content::ToolError("cannot read the pixels of " + texture.name() + ": " + SDL_GetError());
        Raster r(s->w, s->h);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const Color c{row[x * 4] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4 + 2] / 255.0f,
                              row[x * 4 + 3] / 255.0f};
                r.at(x, y) = Premultiply(c);
            }
        }
        SDL_FreeSurface(s);
        return r;
    }

    // The same picture with every pixel's colour replaced by c, keeping its alpha (for silhouettes).
    Raster silhouette(Color c) const {
        Raster r(width_, height_);
        for (std::size_t i = 0; i < pixels_.size(); ++i) r.pixels_[i] = Premultiply(c, pixels_[i].a);
        return r;
    }

    // A soft copy: shrunk by `factor` with area averaging, then enlarged back between neighbours.
    Raster blurred(int factor) const {
        const int w = std::max(1, width_ / factor), h = std::max(1, height_ / factor);
        Raster small(w + 2, h + 2);  // a clear border, so the blur fades out at the edges
        small.draw(*this, 1, 1, static_cast<float>(w), static_cast<float>(h));
        Raster r(width_ + 2 * factor, height_ + 2 * factor);
        r.draw(small, 0, 0, static_cast<float>(r.width_), static_cast<float>(r.height_));
        return r;
    }

    // Writes the picture as a PNG. An opaque picture is written as RGB. With `dither` an ordered pattern of
    // under half a step breaks the bands a slow gradient shows in 8 bits.
    void savePng(const std::string& path, bool dither = false) const {
        bool opaque = true;
        for (const Pixel& p : pixels_) opaque = opaque && p.a >= 1.0f - 1e-6f;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
            0, width_, height_, opaque ? 24 : 32, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
        if (!s) throw content::ToolError(path + ": cannot make the image: " + SDL_GetError());
        const int channels = opaque ? 3 : 4;
        for (int y = 0; y < height_; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < width_; ++x) {
                const Pixel& p = at(x, y);
                const float offset = dither ? (kBayer[(y & 7) * 8 + (x & 7)] + 0.5f) / 64.0f - 0.5f : 0.0f;
                const auto byte = [&](float v, bool colour) {
                    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255 + (colour ? offset * 0.9f : 0.0f);
                    return static_cast<Uint8>(std::clamp(std::lround(scaled), 0L, 255L));
                };
                const float a = p.a > 0 ? p.a : 1;
                row[x * channels + 0] = byte(p.r / a, true);
                row[x * channels + 1] = byte(p.g / a, true);
                row[x * channels + 2] = byte(p.b / a, true);
                if (!opaque) row[x * channels + 3] = byte(p.a, false);
            }
        }
        const std::string problem = eng::savePng(s, path);
        SDL_FreeSurface(s);
        if (!problem.empty()) throw content::ToolError(path + ": cannot write the image: " + problem);
    }

private:
    // One destination pixel along an axis and the part of the source it takes, in source pixels.
    struct Span {
        int pixel;
        float from, to;  // source interval
        float cover;     // share of the destination pixel inside the box
    };

    static std::vector<Span> Spans(int sourceSize, float start, float size, int limit) {
        std::vector<Span> spans;
        const float f = sourceSize / size;
        const int first = std::max(0, static_cast<int>(std::floor(start)));
        const int last = std::min(limit, static_cast<int>(std::ceil(start + size)));
        for (int p = first; p < last; ++p) {
            const float a = std::max<float>(p, start), b = std::min<float>(p + 1, start + size);
            if (b <= a) continue;
            spans.push_back({p, (a - start) * f, (b - start) * f, b - a});
        }
        return spans;
    }

    // The mean of the source over the spans' rectangle, scaled by the covered share of the pixel.
    Pixel boxAverage(const Span& col, const Span& row, float fx, float fy) const {
        Pixel sum;
        const int x0 = static_cast<int>(std::floor(col.from));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(col.to)));
        const int y0 = static_cast<int>(std::floor(row.from));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(row.to)));
        for (int sy = y0; sy < y1; ++sy) {
            const float wy = std::min<float>(sy + 1, row.to) - std::max<float>(sy, row.from);
            for (int sx = x0; sx < x1; ++sx) {
                const float w = wy * (std::min<float>(sx + 1, col.to) - std::max<float>(sx, col.from));
                const Pixel& p = at(sx, sy);
                sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
            }
        }
        const float k = 1 / (fx * fy);
        return {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
    }

    // The source sampled between its four nearest pixels at the middle of the spans, for enlarging.
    Pixel bilinear(const Span& col, const Span& row) const {
        const float u = (col.from + col.to) / 2 - 0.5f, v = (row.from + row.to) / 2 - 0.5f;
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const float tx = u - x0, ty = v - y0;
        const auto sample = [&](int x, int y) {
            return at(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
        };
        const Pixel a = sample(x0, y0), b = sample(x0 + 1, y0), c = sample(x0, y0 + 1),
                    d = sample(x0 + 1, y0 + 1);
        const auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
        const auto mix = [&](float pa, float pb, float pc, float pd) {
            return lerp(lerp(pa, pb, tx), lerp(pc, pd, tx), ty);
        };
        const float cover = col.cover * row.cover;
        return {mix(a.r, b.r, c.r, d.r) * cover, mix(a.g, b.g, c.g, d.g) * cover,
                mix(a.b, b.b, c.b, d.b) * cover, mix(a.a, b.a, c.a, d.a) * cover};
    }

    static constexpr int kBayer[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                       12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                       3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                       15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

    int width_, height_;
    std::vector<Pixel> pixels_;
};

}  // namespace artgen
