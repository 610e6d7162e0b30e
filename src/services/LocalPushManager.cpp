/*
 * Schedules the catalogue's reminders when the player leaves the game and cancels them on return,
 * so they fire only for someone who stays away. awake fixes the start time and reads the list;
 * Init, a second later or at the first leave, connects the handler and the channel and clears old
 * reminders. NotifiInThisSession keeps one absence from being scheduled twice. A reminder's
 * identifier is its index in the list, and onNotificationOpened gives 0 and 1 a meaning of their
 * own.
 */
#include "services/LocalPushManager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/services/Services.h"
#include "platform/storage/AssetStore.h"
#include "profile/ControlPlayerUser.h"
#include "services/Analytics.h"

namespace {

constexpr const char* kCatalogue = "catalogue/reminders";
constexpr const char* kChannelName = "Default Channel";
constexpr const char* kChannelDescription = "Generic notifications";
// The text of a reminder whose key the language file lacks.
constexpr const char* kDefaultText = "Your tiles are waiting for you. Come back and play!";
// Further than any reminder is meant to reach (about 3000 years): an offset beyond it is a fault.
constexpr double kFurthestSeconds = 1e11;

// Both failures, a missing catalogue and an unreadable one, end in an empty list, so the rest of
// the manager runs on and simply schedules nothing.
std::vector<LocalPushData> ReadCatalogue() {
    const eng::Engine& engine = eng::Engine::current();
    const std::optional<std::string> text =
        engine.assets ? engine.assets->readText(kCatalogue) : std::nullopt;
    if (!text) {
        eng::log().error(std::string("no reminder catalogue at ") + kCatalogue +
                         ": no reminder is scheduled");
        return {};
    }
    try {
        return eng::readJson<LocalPushCatalogue>(*text, kCatalogue, eng::log()).listData;
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("reminder catalogue unreadable (") + e.what() +
                         "): no reminder is scheduled");
        return {};
    }
}

double UnitSeconds(TimeType type) {
    switch (type) {
        case TimeType::Second:
            return 1;
        case TimeType::Min:
            return 60;
        case TimeType::Hour:
            return 3600;
        case TimeType::Day:
            return 86400;
    }
    // Reached when the type holds a number that matches no enumerator. CreateDailyNotifications
    // catches the exception.
    throw std::invalid_argument("unknown TimeType " + std::to_string(static_cast<std::int32_t>(type)));
}

// `start` plus the reminder's offset; throws for an offset that is no moment.
eng::LocalTime FireTime(eng::LocalTime start, const LocalPushData& entry) {
    // An entry of 3 with TimeType::Day gives 3 * 86400 = 259200 seconds. The range test comes
    // before the conversion to whole milliseconds, which could overflow for a huge value; isfinite
    // is needed beside it because NaN passes any "greater than" test. A negative offset within
    // range is allowed and gives a moment before the start.
    const double seconds = static_cast<double>(entry.time) * UnitSeconds(entry.type);
    if (!std::isfinite(seconds) || std::abs(seconds) > kFurthestSeconds)
        throw std::out_of_range("the offset " + std::to_string(entry.time) + " is out of range");
    return start + std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

eng::NotificationService* Service() {
    const auto& services = eng::Engine::current().services;
    return services ? services->notifications.get() : nullptr;
}

}  // namespace

void LocalPushManager::awake() {
    eng::Engine& engine = eng::Engine::current();
    // Every fire time counts from this moment, not from when the player leaves: with a start at
    // 10:00, a two-hour reminder fires at 12:00 even if the game is left at 11:30.
    dateTime = engine.culture ? engine.culture->now() : eng::LocalTime{};
    NotifiInThisSession = false;
    listData = ReadCatalogue();
    // The watch drops the delayed call if the node is gone before the second is over.
    eng::after(1, [this] { Init(); }, {node()->watch()});
}

void LocalPushManager::onDestroy() {
    // The handler captures `this`, so it must not stay in the static callback list after the
    // manager is destroyed.
    LocalNotification::OnNotificationOpened.remove(opened_);
    LocalNotification::Reset();
    NotifiInThisSession = false;
}

void LocalPushManager::Init() {
    // Called both by the timer in awake and by CreateDailyNotifications; whichever comes second
    // returns here.
    if (Inited) return;
    // The handler is added first because LocalNotification::Init reports the opening notification
    // right away, and without a listener that report would be lost.
    opened_ = LocalNotification::OnNotificationOpened.add(
        [this](const LocalNotification::Notification& n) { onNotificationOpened(n); });
    LocalNotification::Init(notificationChannel, kChannelName, kChannelDescription);
    CancelAllDailyNotifications();
    Inited = true;
}

void LocalPushManager::CreateDailyNotifications() {
    // Leaving within the first second: the channel first, and what an earlier run left goes before this
    // run schedules, not after.
    Init();
    // No profile, or reminders switched off by the player: nothing is scheduled.
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.playerSetting.isNoti) return;
    // Declared outside the try block so that the log line can name the entry that failed. An
    // exception ends the loop: entries before it stay scheduled, those after it are not reached.
    std::size_t i = 0;
    try {
        const eng::Engine& engine = eng::Engine::current();
        if (!engine.culture) throw std::runtime_error("no local clock");
        const eng::LocalTime now = engine.culture->now();
        for (; i < listData.size(); ++i) {
            const eng::LocalTime fire = FireTime(dateTime, listData[i]);
            // Skips reminders whose moment passed while the game was still open: a 30-minute one
            // counted from 10:00 is left out at 10:45.
            if (fire <= now) continue;
            LocalNotification::CreateNotification(static_cast<int>(i), notificationTitle,
                                                  MultiLang::GetString(listData[i].text, kDefaultText), fire,
                                                  "");
        }
    } catch (const std::exception& e) {
        std::string line = "Noti_error ";
        line += "reminder ";
        line += std::to_string(i);
        line += ": ";
        line += e.what();
        eng::log().error(line);
    }
}

void LocalPushManager::CancelAllDailyNotifications() {
    // Cancels everything the service holds for the game, not just the identifiers in listData.
    LocalNotification::CancelAllNotifications();
}

void LocalPushManager::CancleNotification() {
    CancelAllDailyNotifications();
    // Cleared so that the next leave, or EnableNotificationAgain, schedules afresh.
    NotifiInThisSession = false;
}

void LocalPushManager::EnableNotificationAgain() {
    if (NotifiInThisSession) return;
    // Set even if CreateDailyNotifications then schedules nothing, so isNoti has to be switched on
    // before this call.
    NotifiInThisSession = true;
    CreateDailyNotifications();
}

void LocalPushManager::onNotificationOpened(const LocalNotification::Notification& n) {
    eng::log().info("LocalPushManager: the game was opened through reminder " + std::to_string(n.id));
    LocalNotification::CancelDisplayedNotification(n.id);
    // Identifiers 0 and 1 are the first two catalogue entries, so reordering the catalogue changes
    // which reminder counts as the 3-day or 7-day comeback. Each event is sent once per flag;
    // other identifiers are only logged.
    if (n.id == 0) {
        if (Analytics::wasSendEvent3DInThisSession) return;
        Analytics::wasSendEvent3DInThisSession = true;
        Analytics::SendEvent("notification_comeback_3days", {});
    } else if (n.id == 1 && !Analytics::wasSendEvent7DInThisSession) {
        Analytics::wasSendEvent7DInThisSession = true;
        Analytics::SendEvent("notification_comeback_7days", {});
    }
}

void LocalPushManager::OnApplicationPause(bool pause) {
    if (pause) {
        LocalNotification::OnApplicationLeave();
        // Already scheduled through EnableNotificationAgain, or a second pause without a return
        // between: the reminders in place are kept.
        if (NotifiInThisSession) return;
        NotifiInThisSession = true;
        CreateDailyNotifications();
        return;
    }
    // Comes before the cancelling, so the notification that brought the player back is reported
    // first. Clearing the flag lets the next leave schedule again.
    LocalNotification::OnApplicationEnter();
    NotifiInThisSession = false;
    CancelAllDailyNotifications();
}

eng::Json LocalPushManager::DumpState() {
    const LocalPushManager* manager = eng::Engine::current().scenes.findBehaviour<LocalPushManager>();
    if (!manager) return nullptr;
    eng::Json scheduled = eng::Json::array();
    // Without a notification service "scheduled" is an empty array, not null; null stands for a
    // missing manager.
    if (const eng::NotificationService* service = Service())
        for (const eng::ScheduledNotification& n : service->scheduled())
            scheduled.push_back({{"id", n.id},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"fireTime", eng::formatIso8601(n.fireTime)}});
    return eng::Json{{"Inited", manager->Inited},
                     {"NotifiInThisSession", NotifiInThisSession},
                     {"dateTime", eng::formatIso8601(manager->dateTime)},
                     {"scheduled", scheduled}};
}
