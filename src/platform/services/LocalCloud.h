#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/services/CloudService.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

// The local cloud player service: a folder of accounts, one JSON file per account,
//     {"playerId": "...", "data": {key: text, ...}, "statistics": {name: value, ...}},
// named by the SHA-256 digest (hex) of the access token that logs in to it: the token itself is never
// stored. Several runs (devices) sharing the folder share their accounts and the leaderboard. A call does
// its work when it is made, as a server receiving it would, and its answer comes `answerSeconds` of real
// time later, never after the service is gone; a login's session begins with its answer. A call kind named
// in the settings' `fail` answers a "service" error and changes nothing, and a call without a session a
// "session" one. Account files are written whole or not at all; a damaged one is logged and left as it is
// (the leaderboard skips it, a login to it fails).
class LocalCloud : public CloudService {
public:
    LocalCloud(Engine& engine, const CloudSettings& settings, std::filesystem::path folder);
    ~LocalCloud() override;
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    void loginWithFacebook(const Secret& accessToken, bool createAccount,
                           std::function<void(const CloudAnswer<CloudLogin>&)> done) override;
    void getUserData(
        std::function<void(const CloudAnswer<std::map<std::string, std::string>>&)> done) override;
    void updateUserData(const std::map<std::string, std::string>& data,
                        std::function<void(const CloudAnswer<Unit>&)> done) override;
    void updatePlayerStatistics(const std::string& name, int value,
                                std::function<void(const CloudAnswer<Unit>&)> done) override;
    void getLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                        std::function<void(const CloudAnswer<std::vector<LeaderboardEntry>>&)> done) override;

    Json describe() const override;

    // The most entries one leaderboard request may ask for.
    static constexpr int kMaxLeaderboardCount = 100;

    // The account file of an access token.
    std::filesystem::path accountFile(const Secret& accessToken) const;

private:
    struct Account {
        std::string playerId;
        std::map<std::string, std::string> data;
        std::map<std::string, int> statistics;
    };

    // Runs `work` answerSeconds from now unless the service is gone first; with answerTwice, once more
    // secondAnswerSeconds after that.
    void later(std::function<void()> work);
    // The error a call of that kind answers now, if any: failing by the settings, or without a session.
    std::optional<CloudError> refused(const std::string& kind) const;
    // Reads an account file; an error (and a log line) when it is missing or damaged.
    std::optional<Account> read(const std::filesystem::path& file, CloudError& error) const;
    std::optional<CloudError> write(const std::filesystem::path& file, const Account& account) const;
    // Changes the account of the session and writes it back.
    std::optional<CloudError> change(const std::function<void(Account&)>& edit) const;

    Engine& engine_;
    CloudSettings settings_;
    std::filesystem::path folder_;
    std::filesystem::path session_;  // the account file of the player logged in; empty before a login
    std::string playerId_;
    LifeToken life_;
};

}  // namespace eng
