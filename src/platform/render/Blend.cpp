#include "platform/render/Blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

}  // namespace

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
