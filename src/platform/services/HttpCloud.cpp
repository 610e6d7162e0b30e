#include "platform/services/HttpCloud.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/core/Engine.h"

namespace eng {

namespace {

constexpr std::size_t kMaxMessage = 300;
constexpr std::size_t kMaxToken = 2048;

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CloudError failure(std::string kind, std::string message, int code = 0) {
    CloudError e;
    e.kind = std::move(kind);
    e.code = code;
    e.message = std::move(message);
    return e;
}

// A text of the peer's made fit for a log line: printable, bounded, with no secret of this call in it.
std::string tidy(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "[hidden]");
    }
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > kMaxMessage) text.resize(kMaxMessage);
    return text;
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

// The envelope of an answer: the error it carries, or its data.
HttpCloud::Reply readEnvelope(long status, const std::string& body, const std::vector<std::string>& secrets) {
    HttpCloud::Reply reply;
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
            reply.error = failure("http", std::move(message), static_cast<int>(status));
        } else {
            reply.error = failure("malformed", "an error envelope without its error", 200);
        }
        return reply;
    }
    if (!json) {
        reply.error = failure("malformed", "the answer is not JSON", 200);
    } else if (!envelope) {
        reply.error = failure("malformed", "the answer is not the service's envelope", 200);
    } else if (!j.contains("data") || !j["data"].is_object()) {
        reply.error = failure("malformed", "the answer has no data", 200);
    } else {
        reply.data = std::move(j["data"]);
    }
    return reply;
}

CloudError malformed(const std::string& what) {
    std::string message = "the answer's ";
    message += what;
    return failure("malformed", std::move(message), 200);
}

std::size_t keepBounded(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    if (body.size() + bytes > HttpCloud::kMaxAnswerBytes) return 0;  // refused: the transfer fails here
    body.append(data, bytes);
    return bytes;
}

template <class T, class Read>
auto reading(Read read, std::function<void(const CloudAnswer<T>&)> done) {
    return [read = std::move(read),
            done = std::move(done)](HttpCloud::Reply reply) -> std::optional<CloudError> {
        CloudAnswer<T> answer;
        if (reply.error)
            answer.error = std::move(reply.error);
        else if (auto fault = read(reply.data, answer.value))
            answer.error = std::move(fault);
        if (done) done(answer);
        return answer.error;
    };
}

}  // namespace

HttpCloud::HttpCloud(Engine& engine, const CloudSettings& settings) : engine_(engine), settings_(settings) {
    initialiseCurl();
    while (!settings_.baseUrl.empty() && settings_.baseUrl.back() == '/') settings_.baseUrl.pop_back();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { work(); });
}

HttpCloud::~HttpCloud() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    queued_.notify_all();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpCloud::send(std::string operation, const Json& body, std::vector<Secret> secrets, Handler handler) {
    const std::uint64_t id = nextId_++;
    ++calls_;
    handlers_[id] = std::move(handler);
    engine_.outside.begin();
    const bool withTicket = operation != "LoginWithFacebook";
    if (withTicket && ticket_.empty()) {
        // Nothing to send: the answer still comes in a later frame, as every answer does.
        Reply reply;
        reply.error = failure("session", "not logged in");
        engine_.outside.post([this, alive = alive_, id, reply = std::move(reply)]() mutable {
            if (*alive) answer(id, std::move(reply), {});
        });
        return;
    }
    Request request;
    request.id = id;
    request.operation = std::move(operation);
    request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (withTicket) request.ticket = ticket_.reveal();
    for (const Secret& s : secrets) request.secrets.push_back(s.reveal());
    request.secrets.push_back(request.ticket);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    queued_.notify_one();
}

void HttpCloud::answer(std::uint64_t id, Reply reply, const std::string& ticketSent) {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return;
    Handler handler = std::move(it->second);
    handlers_.erase(it);
    // The service no longer takes the ticket this call carried: forget it, unless a newer login replaced it.
    if (reply.error && reply.error->kind == "session" && !ticketSent.empty() &&
        ticket_.reveal() == ticketSent) {
        ticket_ = Secret();
        playerId_.clear();
    }
    if (const auto fault = handler(std::move(reply))) {
        ++failures_;
        lastError_ = fault->describe();
    }
}

void HttpCloud::work() {
    CURL* easy = curl_easy_init();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) break;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        Reply reply = transfer(easy, request);
        engine_.outside.post([this, alive = alive_, id = request.id, ticket = std::move(request.ticket),
                              reply = std::move(reply)]() mutable {
            if (*alive) answer(id, std::move(reply), ticket);
        });
    }
    // Stopped: what is still queued is never sent. Each call is still closed as outside work, with no answer.
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < queue_.size(); ++i) engine_.outside.post({});
    queue_.clear();
    curl_easy_cleanup(easy);
}

HttpCloud::Reply HttpCloud::transfer(void* handle, const Request& request) {
    CURL* easy = static_cast<CURL*>(handle);
    auto* multi = static_cast<CURLM*>(multi_);
    curl_easy_reset(easy);
    std::string url = settings_.baseUrl;
    url += "/Client/";
    url += request.operation;
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!request.ticket.empty()) {
        std::string header = "X-Authorization: ";
        header += request.ticket;
        headers = curl_slist_append(headers, header.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // the loopback is never proxied
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::ceil(settings_.connectSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(settings_.requestSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBounded);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);

    curl_multi_add_handle(multi, easy);
    std::optional<CURLcode> result;
    bool stopped = false;
    while (!result) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
        if (result) break;
        {
            std::lock_guard lock(mutex_);
            stopped = stop_;
        }
        if (stopped) break;
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(headers);

    Reply reply;
    if (stopped) {
        reply.error = failure("connection", "the client stopped");
    } else if (*result == CURLE_OK) {
        reply = readEnvelope(status, body, request.secrets);
    } else if (*result == CURLE_OPERATION_TIMEDOUT) {
        reply.error = failure("timeout", "no whole answer in time");
    } else if (*result == CURLE_WRITE_ERROR && body.size() + CURL_MAX_WRITE_SIZE > kMaxAnswerBytes) {
        reply.error = failure("malformed", "the answer is too large", static_cast<int>(status));
    } else {
        // libcurl's own words name the fault; they hold no header, so no ticket.
        reply.error = failure("connection", curl_easy_strerror(*result));
    }
    return reply;
}

void HttpCloud::loginWithFacebook(const Secret& accessToken, bool createAccount,
                                  std::function<void(const CloudAnswer<CloudLogin>&)> done) {
    Json body = Json::object();
    body["TitleId"] = settings_.titleId;
    body["AccessToken"] = accessToken.reveal();
    body["CreateAccount"] = createAccount;
    auto read = [this](Json& data, CloudLogin& login) -> std::optional<CloudError> {
        const auto ticket = data.find("SessionTicket");
        if (ticket == data.end() || !ticket->is_string() || !isWord(ticket->get<std::string>()))
            return malformed("SessionTicket");
        const auto id = data.find("PlayFabId");
        if (id == data.end() || !id->is_string() || !isWord(id->get<std::string>()))
            return malformed("PlayFabId");
        const auto created = data.find("NewlyCreated");
        if (created != data.end() && !created->is_boolean()) return malformed("NewlyCreated");
        login.playerId = id->get<std::string>();
        login.newlyCreated = created != data.end() && created->get<bool>();
        ticket_ = Secret(ticket->get<std::string>());
        playerId_ = login.playerId;
        return std::nullopt;
    };
    send("LoginWithFacebook", body, {accessToken}, reading<CloudLogin>(std::move(read), std::move(done)));
}

void HttpCloud::getUserData(
    std::function<void(const CloudAnswer<std::map<std::string, std::string>>&)> done) {
    auto read = [](Json& data, std::map<std::string, std::string>& values) -> std::optional<CloudError> {
        const auto entries = data.find("Data");
        if (entries == data.end() || !entries->is_object()) return malformed("Data");
        for (const auto& [key, entry] : entries->items()) {
            if (!entry.is_object() || !entry.contains("Value") || !entry["Value"].is_string())
                return malformed("Data." + key);
            values[key] = entry["Value"].get<std::string>();
        }
        return std::nullopt;
    };
    send("GetUserData", Json::object(), {},
         reading<std::map<std::string, std::string>>(std::move(read), std::move(done)));
}

void HttpCloud::updateUserData(const std::map<std::string, std::string>& data,
                               std::function<void(const CloudAnswer<Unit>&)> done) {
    Json body = Json::object();
    body["Data"] = Json::object();
    for (const auto& [key, value] : data) body["Data"][key] = value;
    body["Permission"] = "Private";
    auto read = [](Json& answer, Unit&) -> std::optional<CloudError> {
        if (!answer.contains("DataVersion") || !asInt(answer["DataVersion"])) return malformed("DataVersion");
        return std::nullopt;
    };
    send("UpdateUserData", body, {}, reading<Unit>(std::move(read), std::move(done)));
}

void HttpCloud::updatePlayerStatistics(const std::string& name, int value,
                                       std::function<void(const CloudAnswer<Unit>&)> done) {
    Json statistic = Json::object();
    statistic["StatisticName"] = name;
    statistic["Value"] = value;
    Json body = Json::object();
    body["Statistics"] = Json::array({statistic});
    send("UpdatePlayerStatistics", body, {},
         reading<Unit>([](Json&, Unit&) -> std::optional<CloudError> { return std::nullopt; },
                       std::move(done)));
}

void HttpCloud::getLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                               std::function<void(const CloudAnswer<std::vector<LeaderboardEntry>>&)> done) {
    Json body = Json::object();
    body["StatisticName"] = statistic;
    body["StartPosition"] = startPosition;
    body["MaxResultsCount"] = maxCount;
    auto read = [maxCount](Json& data, std::vector<LeaderboardEntry>& entries) -> std::optional<CloudError> {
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
    };
    send("GetLeaderboard", body, {},
         reading<std::vector<LeaderboardEntry>>(std::move(read), std::move(done)));
}

Json HttpCloud::describe() const {
    Json j = Json::object();
    j["service"] = "http";
    j["baseUrl"] = settings_.baseUrl;
    j["titleId"] = settings_.titleId;
    j["loggedIn"] = !ticket_.empty();
    j["playerId"] = playerId_;
    j["calls"] = calls_;
    j["failures"] = failures_;
    j["waiting"] = handlers_.size();
    if (!lastError_.empty()) j["lastError"] = lastError_;
    return j;
}

}  // namespace eng
