#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/culture/LocalTime.h"
#include "platform/storage/Json.h"

namespace eng {

class Engine;
struct NotificationSettings;

// A channel the application posts its notifications on (registered with importance high, every other
// channel option off).
struct NotificationChannel {
    std::string id, name, description;
};

// A notification scheduled for a moment of the device's wall clock, under an identifier of the application's.
struct ScheduledNotification {
    int id = 0;
    std::string channel, title, text, smallIcon, largeIcon, data;
    LocalTime fireTime{};
};

// The notification through which the application was opened.
struct OpenedNotification {
    int id = 0;
    std::string channel, data;
};

// The device's notification service. Everything is called on the main loop and never waited on.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    virtual void registerChannel(const NotificationChannel& channel) = 0;
    // The notification through which the application was last opened, once: empty when there is none, or
    // when it was reported already.
    virtual std::optional<OpenedNotification> takeOpened() = 0;
    // Schedules n; one already scheduled under the same identifier is replaced.
    virtual void schedule(const ScheduledNotification& n) = 0;
    // Removes a displayed notification from the device's list.
    virtual void cancelDisplayed(int id) = 0;
    // Cancels every scheduled notification of the application.
    virtual void cancelAll() = 0;

    // What is scheduled now, by identifier (the state dump shows it).
    virtual std::vector<ScheduledNotification> scheduled() const = 0;
    // The application is opened through notification `id`: the next takeOpened answers it. The local
    // service's way to stand for a tap on a reminder (the script command and the command-line option).
    virtual void openThrough(int id) = 0;
    // The application left for the background (true) or came back. A device shows what falls due by itself;
    // the desktop's service shows due notifications only while the application is away.
    virtual void setInBackground(bool) {}
};

// The notification service the settings choose: the local one, which keeps the schedule in a file of the data
// folder, or the desktop's (the freedesktop notification interface), which falls back to the local one where
// the desktop has none.
std::shared_ptr<NotificationService> makeNotificationService(Engine& engine,
                                                             const NotificationSettings& settings,
                                                             const std::filesystem::path& dataDir);

}  // namespace eng
