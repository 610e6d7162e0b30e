#include "profile/ControlPlayerUser.h"

#include "board/ResourceHelper.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "shell/AudioManager.h"
#include "shell/GameEvent.h"

namespace {
eng::Log& log() {
    return eng::Engine::current().log;
}
}  // namespace

void ControlPlayerUser::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    InitPlayer();
    if (AudioManager::Instance) AudioManager::Instance->InitMusic();
    MultiLang::Init();
}

void ControlPlayerUser::onDestroy() {
    eng::releaseInstance(Instance, this);
}

void ControlPlayerUser::InitPlayer() {
    eng::Prefs* prefs = eng::Engine::current().prefs.get();
    if (!prefs) {
        log().error("ControlPlayerUser: no preference store, the profile starts from its defaults");
        return;
    }
    const std::string text = prefs->getString(kDataKey, "");
    if (text.empty()) {
        prefs->setString(kDataKey, eng::writeJson(player));
    } else {
        try {
            player = eng::readJson<PlayerUser>(text);
        } catch (const eng::JsonError& e) {
            // Keep the unreadable text where the next save cannot reach it, and play on from the defaults.
            bool kept = prefs->setString(kBackupKey, text);
            log().error(std::string("DataPlayer cannot be read (") + e.what() + "); " +
                        (kept ? "kept under DataPlayerBackup" : "DataPlayerBackup could not be written") +
                        ", starting from the default profile");
            player = PlayerUser{};
        }
    }
    if (ResourceHelper::Instance) ResourceHelper::Instance->InitGamePlay();
}

void ControlPlayerUser::SaveData() {
    const std::string json = eng::writeJson(player);
    if (eng::Prefs* prefs = eng::Engine::current().prefs.get())
        prefs->setString(kDataKey, json);
    else
        log().error("ControlPlayerUser: no preference store, the profile is not saved");
    if (cloudSave) cloudSave(json);
}

void ControlPlayerUser::UpdatePlayer(const PlayerUser& p) {
    // An id the cloud copy brings unlocks its catalogue entries too.
    auto unlockIn = [](std::vector<DataBg> ResourceHelper::*list) {
        return [list](int id) {
            if (!ResourceHelper::Instance) return;
            for (DataBg& entry : ResourceHelper::Instance->*list)
                if (entry.IdBg == id) entry.IsUnlocked = true;
        };
    };
    try {
        player.MergeCloud(p, unlockIn(&ResourceHelper::listTiles), unlockIn(&ResourceHelper::listDataBg));
    } catch (const std::exception& e) {
        log().error(std::string("error convert player ") + e.what());
        return;
    }
    GameEvent::Instance()->ReloadAllUI.raise();
}

void ControlPlayerUser::AddCoin(int amount) {
    player.coint += amount;
    GameEvent::Instance()->UpdateUICurrency.raise();
}
