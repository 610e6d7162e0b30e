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

}  // namespace eng
