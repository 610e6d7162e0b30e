#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/storage/Json.h"

namespace eng {

class Engine;
struct CloudSettings;

// Why a call of the cloud player service failed. `kind` sorts the ways a call fails:
//   "connection"  the service could not be reached (refused, unresolved);
//   "timeout"     no whole answer within the time allowed;
//   "http"        an HTTP status other than 200 without the service's error envelope;
//   "malformed"   an answer that is not the protocol's JSON;
//   "service"     the service's own error envelope (`code`, `error`, `errorCode`, `message` from it);
//   "session"     no session, or the service refused the session ticket (expired, another player's).
struct CloudError {
    std::string kind;
    int code = 0;         // the HTTP status, when there was one
    std::string error;    // the envelope's "error"
    int errorCode = 0;    // the envelope's "errorCode"
    std::string message;  // the envelope's "errorMessage", or what went wrong
    std::string describe() const;
};

template <class T>
struct CloudAnswer {
    std::optional<CloudError> error;
    T value{};
    bool ok() const { return !error; }
};

struct CloudLogin {
    std::string playerId;
    bool newlyCreated = false;
};

struct LeaderboardEntry {
    int position = 0;
    std::string playerId;
    int value = 0;
};

struct Unit {};

// The cloud player service: a login with a social access token, then the player's user data, statistics and
// leaderboards. The session ticket stays inside the service. Every answer comes on the main loop, in a later
// frame than the call.
class CloudService {
public:
    virtual ~CloudService() = default;

    virtual void loginWithFacebook(const Secret& accessToken, bool createAccount,
                                   std::function<void(const CloudAnswer<CloudLogin>&)> done) = 0;
    // Every key of the player's user data, with its text.
    virtual void getUserData(
        std::function<void(const CloudAnswer<std::map<std::string, std::string>>&)> done) = 0;
    virtual void updateUserData(const std::map<std::string, std::string>& data,
                                std::function<void(const CloudAnswer<Unit>&)> done) = 0;
    virtual void updatePlayerStatistics(const std::string& name, int value,
                                        std::function<void(const CloudAnswer<Unit>&)> done) = 0;
    virtual void getLeaderboard(
        const std::string& statistic, int startPosition, int maxCount,
        std::function<void(const CloudAnswer<std::vector<LeaderboardEntry>>&)> done) = 0;

    // What the service holds, for the state dump: never a ticket or a token.
    virtual Json describe() const = 0;
};

// The cloud service the settings choose: the local one (a folder of accounts) or the HTTP client of the
// cloud player service's REST protocol.
std::shared_ptr<CloudService> makeCloudService(Engine& engine, const CloudSettings& settings,
                                               const std::filesystem::path& dataDir);

}  // namespace eng
