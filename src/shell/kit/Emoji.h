#pragma once
#include "platform/render/Texture.h"

namespace Kit {

// The colour picture of an emoji (one grapheme as UTF-8); none without a renderer, as in a headless world
// built by a test.
eng::TexturePtr Emoji(const char* glyph);

}  // namespace Kit
