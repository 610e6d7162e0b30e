#pragma once
#include <memory>
#include <string>

#include "platform/scene/Instance.h"
#include "platform/storage/Json.h"

namespace eng {
class CloudService;
struct CloudError;
}  // namespace eng

// The cloud player service (PlayFab), where a logged-in player's profile is mirrored: a login with the
// social access token, the profile under the user-data key "Data", and the leaderboard statistic
// "GlobalLevel". Found or made on first use, kept across scene loads; the first one is the manager, a later
// one is left aside. While it lives, every save of the profile comes to SavePlayerData.
class PlayFabsManager : public eng::SceneSingleton<PlayFabsManager> {
public:
    static constexpr const char* kDataKey = "Data";
    static constexpr const char* kStatistic = "GlobalLevel";
    static constexpr int kLeaderboardCount = 10;

    // What the state dump shows of it (null while there is none): the login, the player id, the uploads
    // answered and failed, the last error's kind. Never a ticket or a token.
    static eng::Json DumpState();

    // Logged in to the cloud service during this run.
    bool isLogin = false;

    // The full login after a social login: log in (creating the account), load the cloud profile and merge
    // it when there is one, then LoginPlayfabsAndGetUserSuccess. A login or a load that fails, a login that
    // cannot start, and one whose answers have not all come within 60 s of real time, raise
    // LoginPlayfabsFailed: whatever waits on the login (the loading overlay) is always released. Every answer
    // is heard once, and none after the login has ended.
    void LoginWithFacebook();
    // The quiet login of a remembered social login: only the login, no load, no event; a failure is ignored.
    void LoginWithFacebookNoUpdate();
    // Uploads the whole profile text as "Data" while logged in; nothing otherwise. A failure is logged and
    // not retried: the next save sends the whole profile again.
    void SavePlayerData(const std::string& json);
    // Sets "GlobalLevel" to score; the outcome is logged.
    void SendLeaderBoard(int score);
    // Logs the top ten of "GlobalLevel", one line each.
    void GetLeaderboard();

protected:
    void awake() override;
    void onDestroy() override;

private:
    inline static PlayFabsManager* first_ = nullptr;

    static eng::CloudService* Service();
    // Starts a login with the social token, or answers why it cannot start.
    std::string StartLogin(bool full);
    void Note(const eng::CloudError& error);
    // Loads the cloud copy for the full login whose end `over` marks.
    void LoadCloudProfile(const std::shared_ptr<bool>& over);
    void Failed();

    std::string playerId_;
    // A full login has logged in and waits for the cloud copy: no save may overwrite it before the merge.
    bool awaitingCloudCopy_ = false;
    int uploadsSent_ = 0;
    int uploadsFailed_ = 0;
    std::string lastError_;
};
