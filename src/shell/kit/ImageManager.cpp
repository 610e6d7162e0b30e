#include "shell/kit/ImageManager.h"

#include "platform/scene/Instance.h"
#include "shell/kit/Emoji.h"

void ImageManager::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    for (std::size_t i = 0; i < kIconGlyphs.size(); ++i) spriteIcon[i] = Kit::Emoji(kIconGlyphs[i]);
    for (const char* glyph : kAvatarGlyphs) avatar.push_back(Kit::Emoji(glyph));
    coin = spriteIcon[0];
    star = Kit::Emoji("⭐");
}

void ImageManager::onDestroy() {
    eng::releaseInstance(Instance, this);
}

eng::TexturePtr ImageManager::Avatar(int id) const {
    if (avatar.empty()) return nullptr;
    return id >= 0 && static_cast<std::size_t>(id) < avatar.size() ? avatar[static_cast<std::size_t>(id)]
                                                                   : avatar.front();
}

eng::TexturePtr ImageManager::Icon(int rewardType) const {
    return rewardType >= 0 && static_cast<std::size_t>(rewardType) < spriteIcon.size()
               ? spriteIcon[static_cast<std::size_t>(rewardType)]
               : nullptr;
}
