#include "platform/services/SocialService.h"

namespace eng {

std::shared_ptr<SocialService> makeSocialService(Engine&, const SocialSettings&, const std::filesystem::path&) {
    return nullptr;
}

}  // namespace eng
