#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Callbacks.h"
#include "platform/culture/LocalTime.h"

// The thin layer over the device's notification service (the engine's): it registers the game's channel,
// creates notifications under explicit identifiers, cancels them, and tells who listens when the game was
// opened through one. Class-level state only; every call runs on the main loop, and without a
// notification service each one does nothing (CreateNotification throws, for its caller to log).
class LocalNotification {
public:
    // What a handler of OnNotificationOpened receives.
    struct Notification {
        std::int32_t id = 0;
        std::string channel;
        std::string data;  // empty for the game's own reminders
    };

    // The channel of every new notification.
    inline static std::string currentChannel;
    // The registered channel, kept to register it again at each return.
    inline static std::string cacheId, cacheName, cacheDes;
    inline static eng::Callbacks<const Notification&> OnNotificationOpened;

    static void Init(const std::string& id, const std::string& name, const std::string& des);
    // Registers the channel, then reports the notification the game was opened through, if any.
    static void NotifyLastNotification(const std::string& id, const std::string& name,
                                       const std::string& des);
    // The game comes back from the background: the channel again and the notification it came back through,
    // once the reminders' manager has started.
    static void OnApplicationEnter();
    // The game leaves for the background.
    static void OnApplicationLeave();
    static void CreateNotification(int id, const std::string& title, const std::string& content,
                                   eng::LocalTime pushTime, const std::string& data);
    static void CancelDisplayedNotification(int id);
    static void CancelAllNotifications();

    // The run is over: the next one starts with no channel and no listener.
    static void Reset();
};
