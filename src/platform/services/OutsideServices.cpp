/*
 * Makes the HTTP cloud and the desktop notifications behind plain factory functions, so that a
 * caller deals with the service interfaces and not with the classes that implement them.
 */
#include "platform/services/OutsideServices.h"

#include "platform/services/DesktopNotifications.h"
#include "platform/services/HttpCloud.h"

namespace eng {

std::shared_ptr<CloudService> makeHttpCloud(Engine& engine, const CloudSettings& settings) {
    return std::make_shared<HttpCloud>(engine, settings);
}

std::shared_ptr<NotificationService> makeDesktopNotifications(Engine& engine,
                                                              std::shared_ptr<LocalNotifications> local) {
    return DesktopNotifications::make(engine, std::move(local));
}

}  // namespace eng
