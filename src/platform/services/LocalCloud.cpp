#include "platform/services/CloudService.h"

namespace eng {

std::string CloudError::describe() const {
    return kind + ": " + message;
}

std::shared_ptr<CloudService> makeCloudService(Engine&, const CloudSettings&, const std::filesystem::path&) {
    return nullptr;
}

}  // namespace eng
