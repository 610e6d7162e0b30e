#include "platform/services/CloudReplies.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace eng {

namespace {

constexpr std::size_t kMaxMessage = 300;
constexpr std::size_t kMaxToken = 2048;
constexpr const char* kHidden = "[hidden]";

// A text of the peer's made fit for a log line: printable, bounded, with no secret of this call in it. The
// control characters go first, so that none of them can split a secret the peer sends; then one pass over the
// text puts a marker for each secret found (the longest where several start), and the markers are never
// looked at again, so the text grows by at most the markers' length whatever secrets there are. When the
// markers themselves spell a secret again, none of the peer's words are kept.
std::string tidy(std::string text, const std::vector<std::string>& secrets) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    std::string hidden;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t longest = 0;
        for (const std::string& secret : secrets)
            if (secret.size() > longest && text.compare(at, secret.size(), secret) == 0)
                longest = secret.size();
        if (longest > 0) {
            hidden += kHidden;
            at += longest;
        } else {
            hidden += text[at++];
        }
    }
    for (const std::string& secret : secrets)
        if (!secret.empty() && hidden.find(secret) != std::string::npos) return {};
    if (hidden.size() > kMaxMessage) hidden.resize(kMaxMessage);
    return hidden;
}

// A word the peer hands back for a header or a log (a ticket, a player's id): visible ASCII, bounded.
bool isWord(const std::string& s) {
    return !s.empty() && s.size() <= kMaxToken &&
           std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

std::optional<int> asInt(const Json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

CloudError malformed(const std::string& what) {
    std::string message = "the answer's ";
    message += what;
    return cloudFailure("malformed", std::move(message), 200);
}

}  // namespace

CloudError cloudFailure(std::string kind, std::string message, int code) {
    CloudError e;
    e.kind = std::move(kind);
    e.code = code;
    e.message = std::move(message);
    return e;
}

CloudReply readCloudEnvelope(long status, const std::string& body, const std::vector<std::string>& secrets) {
    CloudReply reply;
    Json j;
    bool json = true;
    try {
        j = parseJson(body);
    } catch (const JsonError&) {
        json = false;
    }
    const bool envelope = json && j.is_object() && j.contains("code") && asInt(j["code"]);
    const int code = envelope ? *asInt(j["code"]) : 0;
    if (status != 200 || (envelope && code != 200)) {
        if (envelope && j.contains("error") && j["error"].is_string()) {
            CloudError e;
            e.code = status != 200 ? static_cast<int>(status) : code;
            e.error = tidy(j["error"].get<std::string>(), secrets);
            if (j.contains("errorCode")) e.errorCode = asInt(j["errorCode"]).value_or(0);
            if (j.contains("errorMessage") && j["errorMessage"].is_string())
                e.message = tidy(j["errorMessage"].get<std::string>(), secrets);
            const bool refusedTicket = e.error == "NotAuthenticated" || e.error == "InvalidSessionTicket";
            e.kind = e.code == 401 && refusedTicket ? "session" : "service";
            if (e.message.empty()) e.message = e.error;
            reply.error = std::move(e);
        } else if (status != 200) {
            std::string message = "HTTP status ";
            message += std::to_string(status);
            reply.error = cloudFailure("http", std::move(message), static_cast<int>(status));
        } else {
            reply.error = cloudFailure("malformed", "an error envelope without its error", 200);
        }
        return reply;
    }
    if (!json) {
        reply.error = cloudFailure("malformed", "the answer is not JSON", 200);
    } else if (!envelope) {
        reply.error = cloudFailure("malformed", "the answer is not the service's envelope", 200);
    } else if (!j.contains("data") || !j["data"].is_object()) {
        reply.error = cloudFailure("malformed", "the answer has no data", 200);
    } else {
        reply.data = std::move(j["data"]);
    }
    return reply;
}

std::optional<CloudError> readLoginReply(const Json& data, CloudLogin& login, Secret& ticket) {
    const auto sessionTicket = data.find("SessionTicket");
    if (sessionTicket == data.end() || !sessionTicket->is_string() ||
        !isWord(sessionTicket->get<std::string>()))
        return malformed("SessionTicket");
    const auto id = data.find("PlayFabId");
    if (id == data.end() || !id->is_string() || !isWord(id->get<std::string>()))
        return malformed("PlayFabId");
    const auto created = data.find("NewlyCreated");
    if (created != data.end() && !created->is_boolean()) return malformed("NewlyCreated");
    login.playerId = id->get<std::string>();
    login.newlyCreated = created != data.end() && created->get<bool>();
    ticket = Secret(sessionTicket->get<std::string>());
    return std::nullopt;
}

std::optional<CloudError> readUserDataReply(const Json& data, std::map<std::string, std::string>& values) {
    const auto entries = data.find("Data");
    if (entries == data.end() || !entries->is_object()) return malformed("Data");
    for (const auto& [key, entry] : entries->items()) {
        if (!entry.is_object() || !entry.contains("Value") || !entry["Value"].is_string()) {
            std::string what = "Data.";
            what += tidy(key, {});  // the peer's key, made fit for a log line
            return malformed(what);
        }
        values[key] = entry["Value"].get<std::string>();
    }
    return std::nullopt;
}

std::optional<CloudError> readUpdateUserDataReply(const Json& data) {
    if (!data.contains("DataVersion") || !asInt(data["DataVersion"])) return malformed("DataVersion");
    return std::nullopt;
}

std::optional<CloudError> readLeaderboardReply(const Json& data, int maxCount,
                                               std::vector<LeaderboardEntry>& entries) {
    const auto board = data.find("Leaderboard");
    if (board == data.end() || !board->is_array()) return malformed("Leaderboard");
    for (const Json& item : *board) {
        if (!item.is_object()) return malformed("Leaderboard entry");
        LeaderboardEntry entry;
        const auto id = item.find("PlayFabId");
        if (id == item.end() || !id->is_string() || !isWord(id->get<std::string>()))
            return malformed("Leaderboard entry's PlayFabId");
        const auto value = item.contains("StatValue") ? asInt(item["StatValue"]) : std::nullopt;
        const auto position = item.contains("Position") ? asInt(item["Position"]) : std::nullopt;
        if (!value) return malformed("Leaderboard entry's StatValue");
        if (!position || *position < 0) return malformed("Leaderboard entry's Position");
        entry.playerId = id->get<std::string>();
        entry.value = *value;
        entry.position = *position;
        entries.push_back(std::move(entry));
    }
    // Never more than was asked for, whatever the peer sends.
    if (entries.size() > static_cast<std::size_t>(std::max(maxCount, 0)))
        entries.resize(std::max(maxCount, 0));
    return std::nullopt;
}

}  // namespace eng
