#include "services/LocalPushManager.h"

#include "platform/core/Engine.h"
#include "profile/ControlPlayerUser.h"

namespace {
eng::Log& Log() {
    return eng::Engine::current().log;
}
}  // namespace

void LocalPushManager::awake() {
    NotifiInThisSession = false;
}

void LocalPushManager::CreateDailyNotifications() {
    if (!ControlPlayerUser::Instance || !ControlPlayerUser::Instance->player.playerSetting.isNoti) return;
    Log().info("LocalPushManager: no notification service on this device, the reminders are not scheduled");
}

void LocalPushManager::CancleNotification() {
    Log().info("CancelAllNotifications");
    NotifiInThisSession = false;
}

void LocalPushManager::EnableNotificationAgain() {
    if (NotifiInThisSession) return;
    NotifiInThisSession = true;
    CreateDailyNotifications();
}

eng::Json LocalPushManager::DumpState() {
    return nullptr;
}
