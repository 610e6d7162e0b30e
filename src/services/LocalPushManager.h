#pragma once
#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"

// The game's reminders while it is in the background. Until the device's notification service is wired,
// the switches of the settings are kept here and what a service would be asked is written to the log.
class LocalPushManager : public eng::SceneSingleton<LocalPushManager> {
public:
    // What the state dump shows of it: null while there is none.
    static eng::Json DumpState();

    // Reminders are scheduled by this run of the game.
    inline static bool NotifiInThisSession = false;

    // The reminders, when the player wants them.
    void CreateDailyNotifications();
    // The settings' switch turned off: every reminder cancelled.
    void CancleNotification();
    // The settings' switch turned on: the reminders at once, unless this run scheduled them already.
    void EnableNotificationAgain();

protected:
    void awake() override;
};
