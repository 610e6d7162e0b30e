/*
 * Passes the game's notification requests to the device service and hands back the notification
 * through which the game was opened. LocalPushManager drives it: Init stores the channel and
 * registers it, and each return to the game repeats the registration from the stored copy. All
 * state is static and outlives the manager, which is why Reset must run at the end.
 */
#include "services/LocalNotification.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "services/LocalPushManager.h"

namespace {

constexpr const char* kSmallIcon = "icon_small";
constexpr const char* kLargeIcon = "icon_big";

eng::NotificationService* Service() {
    const auto& services = eng::Engine::current().services;
    return services ? services->notifications.get() : nullptr;
}

}  // namespace

void LocalNotification::Init(const std::string& id, const std::string& name, const std::string& des) {
    // currentChannel goes into new notifications, while the cached values serve to register the
    // channel again on return.
    currentChannel = cacheId = id;
    cacheName = name;
    cacheDes = des;
    NotifyLastNotification(id, name, des);
}

void LocalNotification::NotifyLastNotification(const std::string& id, const std::string& name,
                                               const std::string& des) {
    eng::NotificationService* service = Service();
    if (!service) return;
    service->registerChannel({id, name, des});
    const std::optional<eng::OpenedNotification> opened = service->takeOpened();
    // With no listener the notification goes unreported, so a handler has to be added before Init
    // is called.
    if (!opened || OnNotificationOpened.empty()) return;
    OnNotificationOpened.invoke(Notification{opened->id, opened->channel, opened->data});
}

void LocalNotification::OnApplicationEnter() {
    if (eng::NotificationService* service = Service()) service->setInBackground(false);
    // Before the manager's Init has run, the cached channel is still empty and must not be
    // registered.
    if (LocalPushManager::Instance()->Inited) NotifyLastNotification(cacheId, cacheName, cacheDes);
}

void LocalNotification::OnApplicationLeave() {
    if (eng::NotificationService* service = Service()) service->setInBackground(true);
}

void LocalNotification::CreateNotification(int id, const std::string& title, const std::string& content,
                                           eng::LocalTime pushTime, const std::string& data) {
    eng::NotificationService* service = Service();
    // CreateDailyNotifications catches this and logs it with the reminder's number.
    if (!service) throw std::runtime_error("no notification service on this device");
    service->schedule({id, currentChannel, title, content, kSmallIcon, kLargeIcon, data, pushTime});
}

void LocalNotification::CancelDisplayedNotification(int id) {
    if (eng::NotificationService* service = Service()) service->cancelDisplayed(id);
}

void LocalNotification::CancelAllNotifications() {
    eng::log().info("CancelAllNotifications");
    if (eng::NotificationService* service = Service()) service->cancelAll();
}

void LocalNotification::Reset() {
    currentChannel.clear();
    cacheId.clear();
    cacheName.clear();
    cacheDes.clear();
    // Drops every handler at once, including any the manager did not add.
    OnNotificationOpened = {};
}
