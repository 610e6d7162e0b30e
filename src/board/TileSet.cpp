/*
 * Turns an authored tile set into textures. Make draws the three body images from one style and
 * looks up a glyph for each face, keeping the authored order. Face then picks by a card's index.
 */
#include "board/TileSet.h"

#include "board/CardArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

std::shared_ptr<const TileSet> TileSet::Make(const TileSetData& data, int pixels) {
    auto set = std::make_shared<TileSet>();
    set->Id = data.Id;
    set->name = data.name;
    set->Base = CardArt::Body(data.Base, pixels);
    set->shadow = CardArt::Shadow(data.Base, pixels);
    set->fade = CardArt::Highlight(data.Base, pixels);
    eng::Renderer* renderer = eng::Engine::current().renderer.get();
    set->cards.reserve(data.cards.size());
    for (const std::string& glyph : data.cards)
        set->cards.push_back(renderer ? renderer->textures().emoji(glyph) : nullptr);
    return set;
}

// With 12 faces, indices 0 to 11 are valid; -1 and 12 give null.
eng::TexturePtr TileSet::Face(int index) const {
    return index >= 0 && index < static_cast<int>(cards.size()) ? cards[index] : nullptr;
}
