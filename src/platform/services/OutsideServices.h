#pragma once
#include <memory>

#include "platform/services/CloudService.h"
#include "platform/services/LocalNotifications.h"

namespace eng {

class Engine;
struct CloudSettings;

// The services that reach beyond the machine, where the build has them: the desktop's has the cloud over
// HTTP (libcurl) and the notifications over the session bus (D-Bus), in OutsideServices.cpp; the browser's
// has neither (src/platform/web/OutsideServices.cpp), and there one log line says that the local service
// of the kind stands in.

// The cloud over HTTP; nullptr where the build has none.
std::shared_ptr<CloudService> makeHttpCloud(Engine& engine, const CloudSettings& settings);
// The desktop's notifications over `local`, or `local` itself where they cannot be had.
std::shared_ptr<NotificationService> makeDesktopNotifications(Engine& engine,
                                                              std::shared_ptr<LocalNotifications> local);

}  // namespace eng
