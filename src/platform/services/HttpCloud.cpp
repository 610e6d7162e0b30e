/*
 * Turns each player-service call into an HTTP POST and brings its reply back to the main loop. A
 * public method builds the JSON body and a typed reader; send() keeps the handler under an id and
 * queues the request. The worker takes requests from the front, lets transfer() drive curl and
 * posts the reply, which answer() matches to its handler by id. The envelope is read on the
 * worker, the operation's data on the main loop. The mutex guards the queue and the stop flag,
 * while the ticket, handlers and counters are left to the main loop.
 */
#include "platform/services/HttpCloud.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/services/CloudReplies.h"

namespace eng {

namespace {

// Several clouds may be built, yet libcurl's global setup runs once, before the first worker
// touches curl.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR,
// which transfer() turns into a "malformed" error. The size is tested before appending, so a body
// of exactly 4194304 bytes still passes and one byte more does not.
std::size_t keepBounded(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    if (body.size() + bytes > HttpCloud::kMaxAnswerBytes) return 0;  // refused: the transfer fails here
    body.append(data, bytes);
    return bytes;
}

// Wraps a typed reader and the caller's callback into the untyped handler that send() stores. An
// error already in the reply goes straight to the answer, and read runs only without one. The
// caller is told first, then the same error is returned so that answer() can count it. An empty
// done is allowed.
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

// The worker starts last because work() needs the multi handle. Trailing slashes are cut since
// transfer() puts its own slash before "Client".
HttpCloud::HttpCloud(Engine& engine, const CloudSettings& settings) : engine_(engine), settings_(settings) {
    initialiseCurl();
    while (!settings_.baseUrl.empty() && settings_.baseUrl.back() == '/') settings_.baseUrl.pop_back();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { work(); });
}

// The order matters: answers already posted are disarmed first, then the worker is told to stop
// and joined, and only then is the multi handle freed, which the worker uses until it ends.
HttpCloud::~HttpCloud() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot test the flag, miss the change and then sleep
        // through the notification.
        stop_ = true;
    }
    queued_.notify_all();
    // Ends a poll in progress. If the worker is not polling yet, the wakeup is kept for its next
    // poll, so it is not lost.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Runs on the main loop. The ticket is copied into the request here, so the worker needs no access
// to the member. A first login has set no ticket until its answer runs: a getUserData made right
// after it, in the same frame, ends as "not logged in".
void HttpCloud::send(std::string operation, const Json& body, std::vector<Secret> secrets, Handler handler) {
    const std::uint64_t id = nextId_++;
    ++calls_;
    handlers_[id] = std::move(handler);
    // Balanced by exactly one post: the refusal below, the worker's answer, or the empty post for
    // a request still queued at the stop.
    engine_.outside.begin();
    const bool withTicket = operation != "LoginWithFacebook";
    if (withTicket && ticket_.empty()) {
        // Nothing to send: the answer still comes in a later frame, as every answer does.
        Reply reply;
        reply.error = cloudFailure("session", "not logged in");
        engine_.outside.post([this, alive = alive_, id, reply = std::move(reply)]() mutable {
            if (*alive) answer(id, std::move(reply), {});
        });
        return;
    }
    Request request;
    request.id = id;
    request.operation = std::move(operation);
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // instead.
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

// Runs on the main loop. Suppose a call went out with ticket A, a new login then brought B, and
// the call fails with "session": A differs from B, so B stays.
void HttpCloud::answer(std::uint64_t id, Reply reply, const std::string& ticketSent) {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return;
    Handler handler = std::move(it->second);
    // Removed before it runs, so a callback that makes new calls or asks for describe() no longer
    // finds this one waiting.
    handlers_.erase(it);
    // The service no longer takes the ticket this call carried: forget it, unless a newer login replaced it.
    if (reply.error && reply.error->kind == "session" && !ticketSent.empty() &&
        ticket_.reveal() == ticketSent) {
        ticket_ = Secret();
        playerId_.clear();
    }
    // The ticket was dealt with above, so a callback that calls again at once already meets the
    // new session state.
    if (const auto fault = handler(std::move(reply))) {
        ++failures_;
        lastError_ = fault->describe();
    }
}

void HttpCloud::work() {
    // One easy handle serves all the worker's transfers; it is made, used and freed on this
    // thread.
    CURL* easy = curl_easy_init();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // The stop flag is tested before the queue, so a stop wins even when requests are
            // waiting.
            if (stop_) break;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        // Done without the lock, so send() on the main loop does not wait for the network.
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

// Runs one request to its end, or until the stop, on the worker. The multi interface is used
// because its poll can be woken from another thread.
HttpCloud::Reply HttpCloud::transfer(void* handle, const Request& request) {
    CURL* easy = static_cast<CURL*>(handle);
    auto* multi = static_cast<CURLM*>(multi_);
    // Clears the last call's options, among them pointers to a header list and a body that no
    // longer exist.
    curl_easy_reset(easy);
    std::string url = settings_.baseUrl;
    url += "/Client/";
    url += request.operation;
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!request.ticket.empty()) {
        std::string header = "X-Authorization: ";
        header += request.ticket;
        // curl_slist_append copies the text, so the local string may go out of scope.
        headers = curl_slist_append(headers, header.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which is not safe in a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");  // the loopback is never proxied
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl does not copy this body: the request must outlive the transfer, as it does in work().
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Rounded up because curl reads 0 as "use the default" here and as "no limit" for the whole
    // request: 0.0004 seconds becomes 1 ms instead of 0.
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
        // Sleeps until there is traffic, a curl timer is due, a wakeup comes or a second has
        // passed. A stop set just after the check above still ends this poll through its wakeup.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Cancels a transfer still in flight and frees the handle for the next call. The headers may
    // be released only after this.
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(headers);

    Reply reply;
    // Tested first, because a stopped transfer has no result to dereference.
    if (stopped) {
        reply.error = cloudFailure("connection", "the client stopped");
    } else if (*result == CURLE_OK) {
        reply = readCloudEnvelope(status, body, request.secrets);
    } else if (*result == CURLE_OPERATION_TIMEDOUT) {
        reply.error = cloudFailure("timeout", "no whole answer in time");
    } else if (*result == CURLE_WRITE_ERROR && body.size() + CURL_MAX_WRITE_SIZE > kMaxAnswerBytes) {
        reply.error = cloudFailure("malformed", "the answer is too large", static_cast<int>(status));
    } else {
        // libcurl's own words name the fault; they hold no header, so no ticket.
        reply.error = cloudFailure("connection", curl_easy_strerror(*result));
    }
    return reply;
}

void HttpCloud::loginWithFacebook(const Secret& accessToken, bool createAccount,
                                  std::function<void(const CloudAnswer<CloudLogin>&)> done) {
    Json body = Json::object();
    body["TitleId"] = settings_.titleId;
    body["AccessToken"] = accessToken.reveal();
    body["CreateAccount"] = createAccount;
    // Runs on the main loop through answer(). The ticket is stored before done is called, so the
    // callback can make further calls at once; an unreadable reply leaves the former ticket in
    // place.
    auto read = [this](Json& data, CloudLogin& login) -> std::optional<CloudError> {
        Secret ticket;
        if (auto fault = readLoginReply(data, login, ticket)) return fault;
        ticket_ = std::move(ticket);
        playerId_ = login.playerId;
        return std::nullopt;
    };
    send("LoginWithFacebook", body, {accessToken}, reading<CloudLogin>(std::move(read), std::move(done)));
}

void HttpCloud::getUserData(
    std::function<void(const CloudAnswer<std::map<std::string, std::string>>&)> done) {
    auto read = [](Json& data, std::map<std::string, std::string>& values) {
        return readUserDataReply(data, values);
    };
    send("GetUserData", Json::object(), {},
         reading<std::map<std::string, std::string>>(std::move(read), std::move(done)));
}

void HttpCloud::updateUserData(const std::map<std::string, std::string>& data,
                               std::function<void(const CloudAnswer<Unit>&)> done) {
    Json body = Json::object();
    // Set even for an empty map, so the request then carries an empty object.
    body["Data"] = Json::object();
    for (const auto& [key, value] : data) body["Data"][key] = value;
    body["Permission"] = "Private";
    auto read = [](Json& data, Unit&) { return readUpdateUserDataReply(data); };
    send("UpdateUserData", body, {}, reading<Unit>(std::move(read), std::move(done)));
}

void HttpCloud::updatePlayerStatistics(const std::string& name, int value,
                                       std::function<void(const CloudAnswer<Unit>&)> done) {
    Json statistic = Json::object();
    statistic["StatisticName"] = name;
    statistic["Value"] = value;
    Json body = Json::object();
    body["Statistics"] = Json::array({statistic});
    // The reader accepts any data, so success rests on the envelope alone.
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
    // The limit is captured by value, since the reply is read long after this method returns.
    auto read = [maxCount](Json& data, std::vector<LeaderboardEntry>& entries) {
        return readLeaderboardReply(data, maxCount, entries);
    };
    send("GetLeaderboard", body, {},
         reading<std::vector<LeaderboardEntry>>(std::move(read), std::move(done)));
}

// Shows the ticket only as a yes or no. "calls" includes those refused for want of a ticket, and
// "waiting" those whose answer is posted but has not run.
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
