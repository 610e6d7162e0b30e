#include "platform/render/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// One pixel of the picture over one of the surface, every channel (s a >> 8) + (d (255 - a) >> 8), to the
// bit what SDL's blitter makes of it.
std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sv = shift == 24 ? 255 : (s >> shift) & 0xFF, dv = (d >> shift) & 0xFF;
        out |= (((sv * a) >> 8) + ((dv * (255 - a)) >> 8)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels (eight 16-bit channels) of the picture over two of the surface, the alphas in `a`.
__m128i over2(__m128i s, __m128i d, __m128i a) {
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, ia), 8));
}

// Each pixel's alpha spread over its four 16-bit channels.
__m128i alphas(__m128i pixels16) {
    const __m128i lo = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

void blendRow(const std::uint32_t* s, std::uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_and_si128(src, alphaByte);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaByte), clear = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i full = _mm_or_si128(src, alphaByte);
        const __m128i sLo = _mm_unpacklo_epi8(full, zero), sHi = _mm_unpackhi_epi8(full, zero);
        const __m128i aLo = alphas(_mm_unpacklo_epi8(src, zero)), aHi = alphas(_mm_unpackhi_epi8(src, zero));
        const __m128i lo = over2(sLo, _mm_unpacklo_epi8(dst, zero), aLo);
        const __m128i hi = over2(sHi, _mm_unpackhi_epi8(dst, zero), aHi);
        // As one pixel at a time: an opaque pixel is copied, a clear one leaves the surface as it is.
        const __m128i mixed = _mm_andnot_si128(_mm_or_si128(opaque, clear), _mm_packus_epi16(lo, hi));
        const __m128i out =
            _mm_or_si128(mixed, _mm_or_si128(_mm_and_si128(opaque, src), _mm_and_si128(clear, dst)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) d[i] = over(s[i], d[i]);
}

// The source pixels one output pixel of a row or column reads, and how much of each.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Along one side of `source` pixels made `out` pixels: the share of each source pixel in the span an output
// pixel covers.
std::vector<Taps> tapsFor(int source, int out) {
    std::vector<Taps> taps(static_cast<std::size_t>(out));
    const double k = static_cast<double>(source) / out;
    for (int i = 0; i < out; ++i) {
        Taps& t = taps[static_cast<std::size_t>(i)];
        const double a = i * k, b = (i + 1) * k;
        t.first = std::min(source - 1, static_cast<int>(std::floor(a)));
        const int last = std::clamp(static_cast<int>(std::ceil(b)), t.first + 1, source);
        for (int s = t.first; s < last; ++s)
            t.weights.push_back(static_cast<float>((std::min(b, s + 1.0) - std::max(a, double(s))) / k));
    }
    return taps;
}

}  // namespace

void resample(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& out) {
    if (from.w <= 0 || from.h <= 0 || out.w <= 0 || out.h <= 0) return;
    const std::vector<Taps> across = tapsFor(from.w, out.w), down = tapsFor(from.h, out.h);
    // Rows of the part made `out.w` wide, in premultiplied channels (b, g, r, a). An output row reads a few
    // consecutive ones, further down for each output row, so only the last `span` made are kept (source row
    // r in slot r % span): a background's would be 16 bytes per source row and output column, 11 MB.
    std::size_t span = 1;
    for (const Taps& t : down) span = std::max(span, t.weights.size());
    std::vector<float> rows(span * out.w * 4);
    const auto slot = [&](int r) { return &rows[static_cast<std::size_t>(r) % span * out.w * 4]; };
    int made = 0;  // the source rows made so far
    const auto makeRows = [&](int upTo) {
        for (; made < upTo; ++made) {
            const auto* src =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                                       (from.y + made) * picture.pitch) +
                from.x;
            float* row = slot(made);
            for (int x = 0; x < out.w; ++x) {
                const Taps& t = across[static_cast<std::size_t>(x)];
                float sum[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < t.weights.size(); ++i) {
                    const std::uint32_t p = src[t.first + static_cast<int>(i)];
                    const float a = static_cast<float>(p >> 24) * t.weights[i];
                    sum[0] += static_cast<float>(p & 0xFF) * a;
                    sum[1] += static_cast<float>((p >> 8) & 0xFF) * a;
                    sum[2] += static_cast<float>((p >> 16) & 0xFF) * a;
                    sum[3] += a;
                }
                std::copy(sum, sum + 4, row + 4 * x);
            }
        }
    };
    for (int y = 0; y < out.h; ++y) {
        const Taps& t = down[static_cast<std::size_t>(y)];
        makeRows(t.first + static_cast<int>(t.weights.size()));
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out.pixels) + y * out.pitch);
        for (int x = 0; x < out.w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < t.weights.size(); ++i) {
                const float* p = slot(t.first + static_cast<int>(i)) + 4 * x;
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * t.weights[i];
            }
            const auto byte = [](float v) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            const float a = sum[3];
            const std::uint32_t alpha = byte(a);
            if (alpha == 0) {
                dst[x] = 0;
                continue;
            }
            dst[x] = alpha << 24 | byte(sum[2] / a) << 16 | byte(sum[1] / a) << 8 | byte(sum[0] / a);
        }
    }
}

bool blendCopyDrawsOn(const SDL_Surface& surface) {
    const Uint32 f = surface.format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

void blendCopy(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& surface, SDL_Rect to, SDL_Rect clip,
               bool opaque) {
    const int x0 = std::max({to.x, clip.x, 0}), y0 = std::max({to.y, clip.y, 0});
    const int x1 = std::min({to.x + to.w, clip.x + clip.w, surface.w});
    const int y1 = std::min({to.y + to.h, clip.y + clip.h, surface.h});
    if (x1 <= x0 || y1 <= y0) return;
    const int sx = from.x + (x0 - to.x), sy = from.y + (y0 - to.y);
    if (sx < 0 || sy < 0 || sx + (x1 - x0) > picture.w || sy + (y1 - y0) > picture.h) return;
    const auto* srcBase = static_cast<const std::uint8_t*>(picture.pixels);
    auto* dstBase = static_cast<std::uint8_t*>(surface.pixels);
    for (int y = y0; y < y1; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(srcBase + (sy + y - y0) * picture.pitch) + sx;
        auto* d = reinterpret_cast<std::uint32_t*>(dstBase + y * surface.pitch) + x0;
        if (opaque)
            std::memcpy(d, s, 4 * static_cast<std::size_t>(x1 - x0));
        else
            blendRow(s, d, x1 - x0);
    }
}

}  // namespace eng
