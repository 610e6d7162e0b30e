#include "platform/services/NotificationService.h"

namespace eng {

std::shared_ptr<NotificationService> makeNotificationService(Engine&, const NotificationSettings&,
                                                             const std::filesystem::path&) {
    return nullptr;
}

}  // namespace eng
