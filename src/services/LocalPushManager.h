#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/culture/LocalTime.h"
#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"
#include "services/LocalNotification.h"

// The unit of a reminder's offset.
enum class TimeType : std::int32_t { Second = 0, Min = 1, Hour = 2, Day = 3 };

// One reminder: `time` units of `type` after the start of the game (fractions allowed), with its text (a
// key of the language file, shown in the player's language).
struct LocalPushData {
    float time = 0;
    TimeType type = TimeType::Second;
    std::string text;
};
ENG_JSON_RECORD(LocalPushData, time, type, text)

// The reminder catalogue, catalogue/reminders.
struct LocalPushCatalogue {
    std::vector<LocalPushData> listData;
};
ENG_JSON_RECORD(LocalPushCatalogue, listData)

// The game's reminders while it is in the background. Each reminder of the table is timed from the start
// of the game, scheduled when the game leaves for the background (or when the settings switch them on)
// and cancelled when it comes back; entry i is notification i. Opening the game through reminder 0 or 1
// is counted as a player coming back after three or seven days, once a run.
class LocalPushManager : public eng::SceneSingleton<LocalPushManager> {
public:
    // What the state dump shows of it: null while there is none.
    static eng::Json DumpState();

    // Reminders are scheduled by this run of the game.
    inline static bool NotifiInThisSession = false;

    std::vector<LocalPushData> listData;  // from the catalogue
    std::string notificationChannel = "vemora_Larkspires_channel";
    std::string notificationTitle = "Larkspire";
    eng::LocalTime dateTime{};  // the start of the game, on the culture's clock
    bool Inited = false;

    // Once: listens for openings, registers the channel (reporting the opening the game started through)
    // and cancels what an earlier run left scheduled.
    void Init();
    // The reminders of the table still to come, when the player wants them.
    void CreateDailyNotifications();
    void CancelAllDailyNotifications();
    // The settings' switch turned off: every reminder cancelled.
    void CancleNotification();
    // The settings' switch turned on: the reminders at once, unless this run scheduled them already.
    void EnableNotificationAgain();
    void onNotificationOpened(const LocalNotification::Notification& n);
    // The application leaves for the background (true): the reminders, once until it comes back; or it
    // comes back (false): the opening it came back through, then every reminder cancelled.
    void OnApplicationPause(bool pause);

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::Callbacks<const LocalNotification::Notification&>::Id opened_ = 0;
};
