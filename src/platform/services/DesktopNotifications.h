#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/services/LocalNotifications.h"

struct DBusConnection;
struct DBusMessage;
struct DBusPendingCall;

namespace eng {

// The desktop's notifications: the freedesktop notification server on the session bus (D-Bus) shows each
// scheduled notification that has fallen due while the application is in the background, and a click on
// one ("default" action) is an opening, which takeOpened answers at the next return. The schedule, its
// file and everything else are the local service's, which this one wraps. The bus is never waited on: the
// connection is read and written a little at a time from a deferred call on the main loop that re-arms
// itself, and every answer is checked before it is used. Where there is no session bus or no notification
// server on it, one line says so and the service is the local one.
class DesktopNotifications : public NotificationService,
                             public std::enable_shared_from_this<DesktopNotifications> {
public:
    // The desktop's service over `local`, or `local` itself where the session bus cannot be reached.
    static std::shared_ptr<NotificationService> make(Engine& engine,
                                                     std::shared_ptr<LocalNotifications> local);

    DesktopNotifications(Engine& engine, std::shared_ptr<LocalNotifications> local, DBusConnection* bus);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void registerChannel(const NotificationChannel& channel) override;
    std::optional<OpenedNotification> takeOpened() override;
    void schedule(const ScheduledNotification& n) override;
    void cancelDisplayed(int id) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override;
    void openThrough(int id) override;
    void setInBackground(bool inBackground) override;

private:
    enum class Server { Asking, Present, Absent };
    // A notification handed to the server: its answer awaited, then the server's identifier for it.
    struct Shown {
        DBusPendingCall* pending = nullptr;
        std::uint32_t serverId = 0;
    };

    void askServer();
    void arm();
    void poll();
    void serverAnswered(DBusMessage* reply);
    void showDue();
    void shownAnswered(int id, Shown& shown, DBusMessage* reply);
    void hide(int id);
    // A signal of the notification interface, true when it was one (ActionInvoked, NotificationClosed).
    bool signal(DBusMessage* message);
    void giveUp(const std::string& why);

    Engine& engine_;
    std::shared_ptr<LocalNotifications> local_;
    DBusConnection* bus_;
    Server server_ = Server::Asking;
    DBusPendingCall* serverCheck_ = nullptr;
    double serverAskedAt_ = 0;  // unscaled time
    std::string serverName_;    // the server's unique name on the bus: only its signals are heard
    std::map<int, Shown> shown_;
    bool background_ = false;
};

}  // namespace eng
