#include "profile/ControlPlayerUser.h"

#include "hub/GameEvent.h"
#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/scene/Node.h"
#include "platform/storage/Prefs.h"
#include "profile/CloudCopy.h"
#include "profile/PlayerNotices.h"
#include "profile/ProfileHooks.h"

void ControlPlayerUser::awake() {
    if (!eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true)) return;
    LanguageStore::current = this;
    // The start-up steps in their order: the profile with the unlock lists, the volumes, the language.
    InitPlayer();
    if (ProfileSound::current) ProfileSound::current->InitMusic();
    MultiLang::Init();
}

void ControlPlayerUser::onDestroy() {
    eng::releaseInstance(Instance, this);
    eng::releaseInstance(LanguageStore::current, static_cast<const LanguageStore*>(this));
}

void ControlPlayerUser::InitPlayer() {
    eng::Prefs* prefs = eng::Engine::current().prefs.get();
    if (!prefs) {
        eng::log().error("ControlPlayerUser: no preference store, the profile starts from its defaults");
        return;
    }
    const std::optional<std::string> text = StoredText(*prefs);
    if (!text) {
        prefs->setString(kDataKey, eng::writeJson(player));
    } else {
        try {
            eng::JsonIssues issues;
            player = ReadPlayerUser(*text, issues);
            if (!issues.empty()) {
                // The next save writes the repaired profile; the text as it was stays within reach.
                const bool kept = prefs->setString(kBackupKey, *text);
                eng::log().warning(issues.line(kDataKey) +
                                   (kept ? "; the text as stored is kept under DataPlayerBackup"
                                         : "; DataPlayerBackup could not be written"));
                PlayerNotices::Post(
                    "G_ProfileRepaired",
                    "Part of your saved progress could not be read and was reset. A copy of the "
                    "save was kept.");
            }
        } catch (const eng::JsonError& e) {
            KeepUnreadable(*prefs, *text, e.what());
        }
    }
    if (ProfileCatalogue::current) ProfileCatalogue::current->InitGamePlay();
}

std::optional<std::string> ControlPlayerUser::StoredText(eng::Prefs& prefs) {
    if (std::string text = prefs.getString(kDataKey, ""); !text.empty()) return text;
    if (!prefs.hasKey(kDataKey)) return std::nullopt;
    // Present but not a text: only then is the whole store listed to find what it holds.
    for (const eng::Prefs::Entry& e : prefs.entries()) {
        if (e.key != kDataKey) continue;
        if (const auto* s = std::get_if<std::string>(&e.value))
            return s->empty() ? std::nullopt : std::optional<std::string>(*s);
        // Stored as a number by something else: not a profile, but kept like any unreadable text.
        return std::visit([](const auto& v) { return eng::Json(v).dump(); }, e.value);
    }
    return std::nullopt;
}

void ControlPlayerUser::KeepUnreadable(eng::Prefs& prefs, const std::string& text, const std::string& why) {
    // Keep the unreadable text where the next save cannot reach it, and play on from the defaults.
    const bool kept = prefs.setString(kBackupKey, text);
    eng::log().error("DataPlayer cannot be read (" + why + "); " +
                     (kept ? "kept under DataPlayerBackup" : "DataPlayerBackup could not be written") +
                     ", starting from the default profile");
    PlayerNotices::Post(
        "G_ProfileDamaged",
        "Your saved progress could not be read. A copy was kept and the game starts from a new "
        "profile.");
    player = PlayerUser{};
}

void ControlPlayerUser::SaveData(const std::vector<eng::Prefs::Entry>& alongside) {
    const std::string json = eng::writeJson(player);
    eng::Prefs* prefs = eng::Engine::current().prefs.get();
    if (!prefs) eng::log().error("ControlPlayerUser: no preference store, the profile is not saved");
    // The profile stays in memory whatever happens, and each save writes the whole of it: a save that
    // succeeds after failed ones loses nothing of what was played meanwhile.
    bool saved = false;
    if (prefs && alongside.empty()) {
        saved = prefs->setString(kDataKey, json);
    } else if (prefs) {
        std::vector<eng::Prefs::Entry> entries = alongside;
        entries.push_back({kDataKey, json});
        saved = prefs->setAll(entries);
    }
    if (saved) {
        // One line a completed save, for following a run: what a kill right after it must still find.
        std::string line = "Profile saved: coins ";
        line.append(std::to_string(player.coint))
            .append(", level ")
            .append(std::to_string(player.MaxLevelUnlockted))
            .append(", results ")
            .append(std::to_string(player.listResult.size()))
            .append(", stars ")
            .append(std::to_string(player.GetAllStartArchieve()))
            .append(", hints ")
            .append(std::to_string(player.hintCount))
            .append(", undos ")
            .append(std::to_string(player.undoCount))
            .append(", shuffles ")
            .append(std::to_string(player.shufflecount));
        eng::log().info(line);
    }
    if (saved && saveFailing_) eng::log().info("ControlPlayerUser: the profile is saved again");
    if (!saved && !saveFailing_)
        eng::log().error("ControlPlayerUser: the profile could not be saved; trying again at the next save");
    // The player hears of it once a run: a device short of space may fail and succeed by turns, and one
    // message tells what to do.
    if (!saved && !toldSaveFailed_) {
        toldSaveFailed_ = true;
        PlayerNotices::Post(
            "G_SaveFailed",
            "Your progress could not be saved. Free some space on the device; the game will try again.");
    }
    saveFailing_ = !saved;
    if (cloudSave) cloudSave(json);
}

void ControlPlayerUser::UpdatePlayer(const PlayerUser& p) {
    // An id the cloud copy brings unlocks its catalogue entries too.
    const auto tileUnlocked = [](int id) {
        if (ProfileCatalogue::current) ProfileCatalogue::current->UnlockTile(id);
    };
    const auto backgroundUnlocked = [](int id) {
        if (ProfileCatalogue::current) ProfileCatalogue::current->UnlockBackground(id);
    };
    // A copy from elsewhere is held within the playable ranges before it can raise anything.
    PlayerUser cloud = p;
    eng::JsonIssues issues;
    cloud.ClampToRanges(issues);
    if (!issues.empty()) eng::log().warning(issues.line("cloud copy"));
    try {
        player.MergeCloud(cloud, tileUnlocked, backgroundUnlocked);
    } catch (const std::exception& e) {
        eng::log().error(std::string("error convert player ") + e.what());
        return;
    }
    GameEvent::Instance()->ReloadAllUI.raise();
}

bool ControlPlayerUser::MergeCloudCopy(std::string_view text) {
    CloudCopy copy = ReadCloudCopy(text);
    if (!copy.player) {
        eng::log().error("the cloud copy cannot be read (" + copy.refused + "); nothing of it is merged");
        return false;
    }
    if (!copy.issues.empty()) eng::log().warning(copy.issues.line("cloud copy"));
    UpdatePlayer(*copy.player);
    return true;
}

void ControlPlayerUser::AddCoin(int amount) {
    player.AddCoin(amount);
    GameEvent::Instance()->UpdateUICurrency.raise();
}
