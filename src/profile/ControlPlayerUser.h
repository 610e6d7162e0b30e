#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LanguageStore.h"
#include "platform/scene/Behaviour.h"
#include "platform/storage/Prefs.h"
#include "profile/PlayerUser.h"

// The owner of the player profile for the whole run, kept across scene loads; a second one destroys itself.
// The profile lives in memory; SaveData writes it to the preference store under "DataPlayer". It keeps the
// language store's choice in the profile while it lives.
class ControlPlayerUser : public eng::Behaviour, public LanguageStore {
public:
    static constexpr const char* kDataKey = "DataPlayer";
    // Where a stored profile that cannot be read is kept, so that nothing earned is overwritten unseen.
    static constexpr const char* kBackupKey = "DataPlayerBackup";

    inline static ControlPlayerUser* Instance = nullptr;

    PlayerUser player;
    // Given the profile text at every save; the cloud save sets it.
    std::function<void(const std::string& json)> cloudSave;

    // Loads the profile from the store; on a first start writes the defaults at once.
    void InitPlayer();
    // One store write of the whole profile, then the same text to the cloud save. A write that fails is
    // made again, whole, at the next save; the first failure of a run tells the player. `alongside` are
    // keys that belong with this state of the profile (a claim that gave what the profile now holds): they
    // are written in the same transaction, so a kill leaves both or neither. A completed write is logged
    // with a summary of what the profile holds.
    void SaveData(const std::vector<eng::Prefs::Entry>& alongside = {});
    // Merges a cloud copy and tells every screen; a failure in the unlock lists is logged and stops there.
    void UpdatePlayer(const PlayerUser& p);
    // Reads a downloaded cloud copy (ReadCloudCopy) and merges what can be read; a copy that cannot be read
    // at all merges nothing. Answers whether it merged.
    bool MergeCloudCopy(std::string_view text);

    void AddCoin(int amount);  // may go below zero (callers check the balance before they spend); capped
    void AddHint(int amount) { player.AddHint(amount); }
    void AddUndo(int amount) { player.AddUndo(amount); }
    void AddShuffle(int amount) { player.AddShuffle(amount); }
    void AddTiles(int tileID) { player.AddTiles(tileID); }
    void AddBackGround(int bgID) { player.AddBackGround(bgID); }
    void SetTileID(int index) { player.SetTileID(index); }
    void SetBackGroundID(int index) { player.SetBackGroundID(index); }
    void AddResult(const ResultPlaying& p) { player.AddResult(p); }
    int GetStartByLevel(int level) const { return player.GetStartByLevel(level); }
    int GetTotalStartInpack(int packID) const { return player.GetTotalStartInpack(packID); }
    bool FinishPack(int packID) const { return player.FinishPack(packID); }
    int GetAllStartArchieve() const { return player.GetAllStartArchieve(); }

    std::string LanguageCode() const override { return player.languageCode; }
    void SetLanguageCode(const std::string& code) override { player.languageCode = code; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The stored profile text; a value stored as a number comes back as its JSON text. None when absent.
    static std::optional<std::string> StoredText(eng::Prefs& prefs);
    void KeepUnreadable(eng::Prefs& prefs, const std::string& text, const std::string& why);

    bool saveFailing_ = false;     // the last save failed
    bool toldSaveFailed_ = false;  // the player was told this run
};
