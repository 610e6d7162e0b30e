#pragma once
#include <array>

#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "shell/kit/Glyphs.h"

// The pictures several panels share: the icon of each reward kind, the avatars, the coin and the star. One
// per application, kept across scene loads; a second one destroys itself. Without a renderer (a headless
// test world) every picture is null, in its place.
class ImageManager : public eng::Behaviour {
public:
    inline static ImageManager* Instance = nullptr;

    // The glyphs the pictures are drawn from, in the order of their tables.
    static constexpr std::array<const char*, 5> kIconGlyphs{Glyph::kCoin, Glyph::kHint, Glyph::kUndo,
                                                            Glyph::kShuffle, Glyph::kGift};
    static constexpr std::array<const char*, Glyph::kAvatars.size()> kAvatarGlyphs = Glyph::kAvatars;

    // By reward kind: 0 coin, 1 hint, 2 undo, 3 shuffle, 4 chest.
    std::array<eng::TexturePtr, kIconGlyphs.size()> spriteIcon;
    eng::TexturePtr coin;
    eng::TexturePtr star;

    // The picture of an avatar id, made the first time it is asked for (a player shows one of them); the
    // first avatar for an id out of range (a profile from a build with more avatars, or a damaged one).
    eng::TexturePtr Avatar(int id) const;
    // The icon of a reward kind; null for a kind out of range.
    eng::TexturePtr Icon(int rewardType) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    mutable std::array<eng::TexturePtr, kAvatarGlyphs.size()> avatar_;
};
