/*
 * Plays the cloud player service on this device, with one JSON file per account in a folder. Each
 * call is checked, does its file work at once and then hands its finished answer to a timer, so
 * callbacks run after the settings' delay. A login finds or creates the file, and its path becomes
 * the session when the answer runs; the user data and statistics calls work on that file. Nothing
 * of an account is cached but the player id: each change reads the file, edits the result and
 * writes it back.
 */
#include "platform/services/LocalCloud.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

#include "base/Sha256.h"
#include "platform/core/Engine.h"
#include "platform/storage/FileWrite.h"

namespace eng {

namespace {

// Builds the failure of a call that the service understood but turned down, with code 400 as its
// status.
CloudError serviceError(std::string error, std::string message) {
    CloudError e;
    e.kind = "service";
    e.code = 400;
    e.error = std::move(error);
    e.message = std::move(message);
    return e;
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

LocalCloud::LocalCloud(Engine& engine, const CloudSettings& settings, std::filesystem::path folder)
    : engine_(engine), settings_(settings), folder_(std::move(folder)) {}

LocalCloud::~LocalCloud() {
    life_.kill();
}

// The same token leads to the same file on every run, while the token itself stays out of the file
// name.
std::filesystem::path LocalCloud::accountFile(const Secret& accessToken) const {
    return folder_ / (base::Sha256Hex(accessToken.reveal()) + ".json");
}

// Delivers an answer through the scheduler. The second answer is scheduled first because the last
// line moves the callable away. With delays of 1 and 2 seconds the answers come at 1 and 3, which
// lets callers be tried against a repeated answer.
void LocalCloud::later(std::function<void()> work) {
    if (settings_.answerTwice)
        engine_.scheduler.afterUnscaled(settings_.answerSeconds + settings_.secondAnswerSeconds, work,
                                        {life_.watch()});
    engine_.scheduler.afterUnscaled(settings_.answerSeconds, std::move(work), {life_.watch()});
}

// The gate that each public call passes first. A kind listed in the settings fails whether or not
// there is a session; otherwise each kind but "login" needs one. Callers rely on this before they
// use the session path.
std::optional<CloudError> LocalCloud::refused(const std::string& kind) const {
    if (contains(settings_.fail, kind))
        return serviceError("ServiceUnavailable", "the local cloud fails every " + kind + " call");
    if (kind != "login" && session_.empty()) {
        CloudError e;
        e.kind = "session";
        e.code = 401;
        e.error = "NotAuthenticated";
        e.message = "no login yet";
        return e;
    }
    return std::nullopt;
}

// Gives the account, or nothing with the error filled in; on success the error is left untouched.
// One bad entry rejects the whole file, so a caller does not get half an account.
std::optional<LocalCloud::Account> LocalCloud::read(const std::filesystem::path& file,
                                                    CloudError& error) const {
    const std::optional<std::string> text = readFile(file);
    if (!text) {
        error = serviceError("AccountNotFound", "no such account");
        return std::nullopt;
    }
    try {
        const Json j = parseJson(*text);
        // Tested first because value() below throws on anything but an object.
        if (!j.is_object()) throw JsonError("", "not an object");
        Account account;
        // A missing id becomes null and is refused by the next check, whereas missing data or
        // statistics below count as empty.
        const Json& id = j.value("playerId", Json());
        if (!id.is_string() || id.get<std::string>().empty()) throw JsonError("playerId", "not a text");
        account.playerId = id.get<std::string>();
        const Json data = j.value("data", Json::object());
        const Json statistics = j.value("statistics", Json::object());
        if (!data.is_object() || !statistics.is_object())
            throw JsonError("", "data or statistics not an object");
        for (const auto& [key, value] : data.items()) {
            if (!value.is_string()) throw JsonError("data." + key, "not a text");
            account.data[key] = value.get<std::string>();
        }
        for (const auto& [name, value] : statistics.items()) {
            // Each number is compared in its own signedness. Read as signed, 18446744073709551615
            // would turn into -1 and pass; compared as unsigned it is refused, as is 2147483648.
            // Fractions such as 3.0 are refused too.
            const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                              : value.is_number_integer()
                                  ? value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX
                                  : false;
            if (!fits) throw JsonError("statistics." + name, "not a 32-bit integer");
            account.statistics[name] = value.get<int>();
        }
        return account;
    } catch (const std::exception& e) {
        engine_.log.warning("cloud: the account file " + file.filename().string() + " is damaged (" +
                            e.what() + "); it is left as it is");
        error = serviceError("AccountDamaged", "the account cannot be read");
        return std::nullopt;
    }
}

std::optional<CloudError> LocalCloud::write(const std::filesystem::path& file, const Account& account) const {
    Json j{{"playerId", account.playerId}, {"data", Json::object()}, {"statistics", Json::object()}};
    for (const auto& [key, value] : account.data) j["data"][key] = value;
    for (const auto& [name, value] : account.statistics) j["statistics"][name] = value;
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error = writeFileAtomically(file, j.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (error.empty()) return std::nullopt;
    engine_.log.warning("cloud: cannot write the account file " + file.filename().string() + ": " + error);
    // The cause goes to the log; the caller gets only a general error.
    return serviceError("InternalServerError", "the account could not be written");
}

// Needs a session, which callers ensure through refused(). If the account cannot be read, the edit
// is not run and nothing is written, so a damaged file is not replaced. It is const because only
// the file changes, not this object.
std::optional<CloudError> LocalCloud::change(const std::function<void(Account&)>& edit) const {
    CloudError error;
    std::optional<Account> account = read(session_, error);
    if (!account) return error;
    edit(*account);
    return write(session_, *account);
}

// The account is found or made during the call, but the session waits for the answer. The checks
// run in order and the first error stands: a forced failure, an empty token, then the account
// itself.
void LocalCloud::loginWithFacebook(const Secret& accessToken, bool createAccount,
                                   std::function<void(const CloudAnswer<CloudLogin>&)> done) {
    CloudAnswer<CloudLogin> answer;
    answer.error = refused("login");
    if (!answer.error && accessToken.empty()) answer.error = serviceError("InvalidParams", "no access token");
    std::filesystem::path file;
    if (!answer.error) {
        file = accountFile(accessToken);
        CloudError error;
        std::optional<Account> account;
        // An existing file is used whatever createAccount says. If it is damaged the login fails;
        // no new account is put in its place.
        if (std::filesystem::exists(file)) {
            account = read(file, error);
        } else if (createAccount) {
            // The player id is made from the file name, itself a digest: it tells nothing of the token.
            account = Account{base::Sha256Hex(file.stem().string()).substr(0, 16), {}, {}};
            // The id is the first 16 hex digits of the second digest, in capitals. The unsigned
            // char parameter matters, as toupper is undefined for negative values.
            std::transform(account->playerId.begin(), account->playerId.end(), account->playerId.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (const std::optional<CloudError> writeError = write(file, *account)) {
                error = *writeError;
                // An account that could not be saved is dropped, so the login fails instead of
                // opening a session without a file.
                account.reset();
            }
            answer.value.newlyCreated = true;
        } else {
            error = serviceError("AccountNotFound", "no account for this login");
        }
        if (account)
            answer.value.playerId = account->playerId;
        else
            answer.error = error;
    }
    // The session begins with the answer: a call made before it has no session yet.
    later([this, answer, file, done = std::move(done)] {
        // A failed login leaves an earlier session and its player id as they were.
        if (answer.ok()) {
            session_ = file;
            playerId_ = answer.value.playerId;
        }
        done(answer);
    });
}

// The data is read when the call is made, so an update made before the answer arrives does not
// show in it.
void LocalCloud::getUserData(
    std::function<void(const CloudAnswer<std::map<std::string, std::string>>&)> done) {
    CloudAnswer<std::map<std::string, std::string>> answer;
    answer.error = refused("get");
    if (!answer.error) {
        CloudError error;
        if (std::optional<Account> account = read(session_, error))
            answer.value = std::move(account->data);
        else
            answer.error = error;
    }
    later([answer, done = std::move(done)] { done(answer); });
}

void LocalCloud::updateUserData(const std::map<std::string, std::string>& data,
                                std::function<void(const CloudAnswer<Unit>&)> done) {
    CloudAnswer<Unit> answer;
    answer.error = refused("update");
    if (!answer.error)
        answer.error = change([&data](Account& account) {
            // Merges: keys not named stay as they are. Stored a=1, b=2 with an update of b=3 gives
            // a=1, b=3. The reference to data is sound because change() runs the edit before it
            // returns.
            for (const auto& [key, value] : data) account.data[key] = value;
        });
    later([answer, done = std::move(done)] { done(answer); });
}

void LocalCloud::updatePlayerStatistics(const std::string& name, int value,
                                        std::function<void(const CloudAnswer<Unit>&)> done) {
    CloudAnswer<Unit> answer;
    answer.error = refused("statistics");
    if (!answer.error && name.empty()) answer.error = serviceError("InvalidParams", "no statistic name");
    // The new value replaces the old one, even a higher one: 50 followed by 30 leaves 30.
    if (!answer.error) answer.error = change([&](Account& account) { account.statistics[name] = value; });
    later([answer, done = std::move(done)] { done(answer); });
}

// Builds the ranking afresh from the account files in the folder on each call, so its cost grows
// with their number.
void LocalCloud::getLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                                std::function<void(const CloudAnswer<std::vector<LeaderboardEntry>>&)> done) {
    CloudAnswer<std::vector<LeaderboardEntry>> answer;
    answer.error = refused("leaderboard");
    if (!answer.error && (startPosition < 0 || maxCount < 1 || maxCount > kMaxLeaderboardCount))
        answer.error = serviceError("InvalidParams", "a start position from 0 and 1 to 100 entries");
    if (!answer.error) {
        std::vector<LeaderboardEntry> all;
        std::error_code ec;
        // With the error code, a missing folder gives an empty ranking instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            if (entry.path().extension() != ".json") continue;
            CloudError skipped;
            const std::optional<Account> account = read(entry.path(), skipped);
            // An unreadable account is left out and does not fail the call; an account without
            // this statistic is not ranked either.
            if (!account) continue;
            if (const auto it = account->statistics.find(statistic); it != account->statistics.end())
                all.push_back({0, account->playerId, it->second});
        }
        // Equal values by player id, so that every device sees the same order.
        std::sort(all.begin(), all.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
            return a.value != b.value ? a.value > b.value : a.playerId < b.playerId;
        });
        // Positions start at 0 and are given before the cut, so a page keeps its places in the
        // whole ranking. Values 10, 7, 7 take 0, 1 and 2: equal values do not share a position.
        for (std::size_t i = 0; i < all.size(); ++i) all[i].position = static_cast<int>(i);
        // Both ends are held to the size. With 5 entries, start 3 and count 10 give positions 3
        // and 4, and start 9 gives an empty page, not an error.
        const auto first = std::min(all.size(), static_cast<std::size_t>(startPosition));
        const auto last = std::min(all.size(), first + static_cast<std::size_t>(maxCount));
        answer.value.assign(all.begin() + static_cast<std::ptrdiff_t>(first),
                            all.begin() + static_cast<std::ptrdiff_t>(last));
    }
    later([answer = std::move(answer), done = std::move(done)] { done(answer); });
}

Json LocalCloud::describe() const {
    Json j{{"service", "local"}, {"folder", folder_.string()}, {"loggedIn", !session_.empty()}};
    // Shown only with a session; until the first good login there is no id to show.
    if (!session_.empty()) j["playerId"] = playerId_;
    return j;
}

}  // namespace eng
