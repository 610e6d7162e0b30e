/*
 * Provides the browser build's versions of two service factories, each logging what is used
 * instead.
 */
#include "platform/services/OutsideServices.h"

#include "platform/core/Engine.h"

namespace eng {

// The settings are ignored, and null tells that no HTTP cloud was made.
std::shared_ptr<CloudService> makeHttpCloud(Engine& engine, const CloudSettings&) {
    engine.log.info("cloud: the browser's build has no HTTP cloud; the local cloud is used");
    return nullptr;
}

std::shared_ptr<NotificationService> makeDesktopNotifications(Engine& engine,
                                                              std::shared_ptr<LocalNotifications> local) {
    engine.log.info(
        "notifications: the browser's build has no desktop notifications; the reminders are kept as the "
        "local "
        "service keeps them");
    return local;
}

}  // namespace eng
