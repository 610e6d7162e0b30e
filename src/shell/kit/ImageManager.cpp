/*
 * Makes the reward icons and the star up front in awake, but each avatar when Avatar first asks
 * for it, keeping it in avatar_ from then on.
 */
#include "shell/kit/ImageManager.h"

#include "platform/scene/Instance.h"
#include "shell/kit/Emoji.h"
#include "shell/kit/Glyphs.h"

void ImageManager::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    for (std::size_t i = 0; i < kIconGlyphs.size(); ++i) spriteIcon[i] = Kit::Emoji(kIconGlyphs[i]);
    // Shares the texture made for reward kind 0, so kIconGlyphs must keep the coin first.
    coin = spriteIcon[0];
    star = Kit::Emoji(Glyph::kStar);
}

void ImageManager::onDestroy() {
    eng::releaseInstance(Instance, this);
}

eng::TexturePtr ImageManager::Avatar(int id) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const std::size_t i =
        id >= 0 && static_cast<std::size_t>(id) < avatar_.size() ? static_cast<std::size_t>(id) : 0;
    if (!avatar_[i]) avatar_[i] = Kit::Emoji(kAvatarGlyphs[i]);
    return avatar_[i];
}

eng::TexturePtr ImageManager::Icon(int rewardType) const {
    return rewardType >= 0 && static_cast<std::size_t>(rewardType) < spriteIcon.size()
               ? spriteIcon[static_cast<std::size_t>(rewardType)]
               : nullptr;
}
