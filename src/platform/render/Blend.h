#pragma once
#include <SDL.h>

namespace eng {

// Whether blendCopy draws on a surface of that format (32 bits, blue in the low byte: ARGB8888, RGB888).
bool blendCopyDrawsOn(const SDL_Surface& surface);

// Copies the `from` part of an ARGB8888 picture onto a surface blendCopyDrawsOn, at `to` (the same size),
// inside `clip`: blended by the picture's alpha to the same pixels as SDL's blitter blends
// SDL_BLENDMODE_BLEND, or written as it is when `opaque`. Four pixels at a time where the processor has SSE2,
// with runs of fully opaque or fully clear pixels copied or skipped whole.
void blendCopy(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& surface, SDL_Rect to, SDL_Rect clip,
               bool opaque);

// Draws the `from` part of an ARGB8888 picture onto the whole of an ARGB8888 surface of another size, each
// pixel the average of the part of the picture it covers (weighted by alpha, so clear pixels lend no colour),
// a smooth copy rather than the nearest pixel's (made larger, a pixel straddling two of the picture mixes
// them).
void resample(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& out);

}  // namespace eng
