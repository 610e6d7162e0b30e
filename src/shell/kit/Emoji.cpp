/*
 * Asks the current engine's renderer for the glyph's texture, and answers null when the engine has
 * no renderer.
 */
#include "shell/kit/Emoji.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace Kit {

eng::TexturePtr Emoji(const char* glyph) {
    eng::Renderer* renderer = eng::Engine::current().renderer.get();
    return renderer ? renderer->textures().emoji(glyph) : nullptr;
}

}  // namespace Kit
