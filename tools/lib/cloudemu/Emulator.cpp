/*
 * Answers HTTP posts on the loopback address as a small account service held in memory, with
 * logins, user data, statistics and leaderboards, and can give prepared faults instead. A request
 * passes through serve, which counts it, takes a waiting fault or runs the operation in call, then
 * records the result. One mutex guards the accounts, tickets, faults and counters, and one
 * condition variable announces both new requests and the stop. start opens the port and two
 * threads, stop only raises a flag, and wait joins the threads.
 */
#include "lib/cloudemu/Emulator.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>

#include "base/JsonText.h"

namespace cloudemu {

namespace {

using json = nlohmann::ordered_json;

// One kind of refusal. The status serves twice, as the HTTP status and as "code" in the body, so
// the two agree when both come from the same kind.
struct ErrorKind {
    int status;
    const char* statusText;
    const char* error;
    int errorCode;
};

constexpr ErrorKind kInvalidParams{400, "BadRequest", "InvalidParams", 1000};
constexpr ErrorKind kAccountNotFound{400, "BadRequest", "AccountNotFound", 1001};
constexpr ErrorKind kNotAuthenticated{401, "Unauthorized", "NotAuthenticated", 1074};
constexpr ErrorKind kInvalidTicket{401, "Unauthorized", "InvalidSessionTicket", 1100};
constexpr ErrorKind kNotFound{404, "NotFound", "APINotFound", 1133};
constexpr ErrorKind kThrottled{429, "TooManyRequests", "APIClientRequestRateLimitExceeded", 1199};

// The JSON type keeps insertion order, so the fields go out in the order they are set here.
json failureBody(const ErrorKind& kind, const std::string& message) {
    json j = json::object();
    j["code"] = kind.status;
    j["status"] = kind.statusText;
    j["error"] = kind.error;
    j["errorCode"] = kind.errorCode;
    j["errorMessage"] = message;
    return j;
}

json successBody(json data) {
    json j = json::object();
    j["code"] = 200;
    j["status"] = "OK";
    j["data"] = std::move(data);
    return j;
}

// UTC in whole seconds; the milliseconds are fixed text. The result is 24 characters long, which
// fits the buffer with its closing zero.
std::string nowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

// The pointer leads into body, so body must outlive it unchanged. A member that is present but
// null gives a pointer to a JSON null, not nullptr, and callers still have to check the type.
const json* member(const json& body, const char* name) {
    const auto it = body.find(name);
    return it == body.end() ? nullptr : &*it;
}

void sendJson(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The names that serve lets through and that a faults file may use. A name added here also needs
// its branch in call, where whatever matches no earlier branch is answered as GetLeaderboard.
const char* const kOperations[] = {"LoginWithFacebook", "GetUserData", "UpdateUserData",
                                   "UpdatePlayerStatistics", "GetLeaderboard"};
// The kinds a faults file may name. answerFault has a branch for each but the last, "foreign",
// which is its final else.
const char* const kFaultKinds[] = {"refuse",   "timeout",  "http500", "throttle", "malformed",
                                   "mistyped", "oversize", "expired", "foreign"};

bool listed(const char* const* begin, const char* const* end, const std::string& word) {
    return std::find(begin, end, word) != end;
}

}  // namespace

// Keeps the entries in file order, repeated operations included. The first bad entry throws and
// nothing is returned; its message counts entries from 0.
std::vector<std::pair<std::string, Fault>> readFaults(const std::string& text) {
    json file;
    try {
        file = base::ParseJsonText(text);
    } catch (const base::JsonTextError& e) {
        throw std::runtime_error(std::string("faults file: ") + e.what());
    }
    const json* list = file.is_object() ? member(file, "faults") : nullptr;
    if (!list || !list->is_array()) throw std::runtime_error("faults file: no \"faults\" list");
    std::vector<std::pair<std::string, Fault>> faults;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        std::string where = "faults file: entry ";
        where += std::to_string(i);
        const json* operation = entry.is_object() ? member(entry, "operation") : nullptr;
        const json* kind = entry.is_object() ? member(entry, "kind") : nullptr;
        if (!operation || !operation->is_string() ||
            (*operation != "*" && !listed(std::begin(kOperations), std::end(kOperations), *operation)))
            throw std::runtime_error(where + ": \"operation\" is not an operation or \"*\"");
        if (!kind || !kind->is_string() || !listed(std::begin(kFaultKinds), std::end(kFaultKinds), *kind))
            throw std::runtime_error(where + ": \"kind\" is not a fault");
        Fault fault;
        fault.kind = kind->get<std::string>();
        // Without "times" the fault keeps the count that Fault starts with. -1 stands for no
        // limit, as takeFault counts down only positive numbers.
        if (const json* times = member(entry, "times")) {
            if (!times->is_number_integer() || *times < -1 || *times > 1000000)
                throw std::runtime_error(where + ": \"times\" is not -1 or a count");
            fault.times = times->get<int>();
        }
        faults.emplace_back(operation->get<std::string>(), fault);
    }
    return faults;
}

Emulator::Emulator(Options options) : options_(std::move(options)), random_(std::random_device{}()) {
    // A draw of random_device fills 32 bits, so the first is moved up and a second one fills the
    // lower half.
    random_ = (random_ << 32) ^ std::random_device{}();
}

// The threads must be joined before their members go: destroying a std::thread that is still
// joinable ends the program.
Emulator::~Emulator() {
    stop();
    wait();
}

// Binds on the caller's thread, so that a port that cannot be had is thrown here, before a thread
// exists, and the real port is known on return. Meant for one use per object, since stop_ and
// served_ are not set back.
int Emulator::start() {
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(options_.maxBodyBytes);
    server_->set_keep_alive_max_count(100);
    server_->set_keep_alive_timeout(1);  // a stop waits for idle connections this long at most
    // Only paths of the form /Client/ and letters reach serve. Others fall to the error handler
    // below and are neither counted nor recorded.
    server_->Post(
        R"(/Client/([A-Za-z]+))",
        [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    // httplib also calls this for error answers that serve has already written, so a body that is
    // there must be left alone. Only the 413 for a body over the limit is always rewritten.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 413)
            sendJson(response, 413,
                     failureBody({413, "RequestEntityTooLarge", "InvalidParams", 1000}, "body too large"));
        else if (response.body.empty())
            sendJson(response, response.status, failureBody(kNotFound, "no such operation"));
    });
    // Port 0 takes any free port. Both ways of binding end in -1 on failure, which the check below
    // catches.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    // listen_after_bind blocks until the server stops. served_ then tells the watchdog that the
    // loop is over, so that it does not wait for a start that will not come.
    serving_ = std::thread([this] {
        server_->listen_after_bind();
        served_ = true;
    });
    // The one place that stops the server. It sleeps until stop_ is set or maxSeconds have passed,
    // with 0 or less meaning no time limit. Because stop only wakes this thread, a request handler
    // can call it too.
    watchdog_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        if (options_.maxSeconds > 0)
            changed_.wait_for(lock, std::chrono::duration<double>(options_.maxSeconds),
                              [this] { return stop_; });
        else
            changed_.wait(lock, [this] { return stop_; });
        // When the time limit ended the wait, stop_ is still false. Setting it lets a request held
        // by a "timeout" fault finish early.
        stop_ = true;
        // Released before the server is stopped, since requests still being answered need the
        // mutex to finish.
        lock.unlock();
        changed_.notify_all();
        // The server takes a stop only once its loop runs, which may be a moment after the bind.
        while (!server_->is_running() && !served_) std::this_thread::yield();
        server_->stop();
    });
    return port_;
}

// Returns at once; the watchdog does the stopping. The flag is set under the mutex so that a
// waiter cannot miss the wake between checking it and falling asleep.
void Emulator::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
}

// Blocks until the emulator has been stopped by a call, a time limit or a request limit. The
// joinable checks allow it before start and more than once. A request handler must not call it, as
// it would be waiting for its own end.
void Emulator::wait() {
    if (watchdog_.joinable()) watchdog_.join();
    if (serving_.joinable()) serving_.join();
}

// An operation holds one fault at a time, so a second replaces the first along with its remaining
// count. "*" applies to operations without a fault of their own. Names are not checked here as
// they are in readFaults.
void Emulator::fault(const std::string& operation, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[operation] = std::move(fault);
}

void Emulator::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Looks for the operation's own fault first and leaves "*" uncounted if there is one. With times
// 2, the first request lowers it to 1, the second to 0, which erases the entry, and the third
// finds none. The copy returned holds the count from before the step.
std::optional<Fault> Emulator::takeFault(const std::string& operation) {
    std::lock_guard lock(mutex_);
    for (const std::string& key : {operation, std::string("*")}) {
        auto it = faults_.find(key);
        if (it == faults_.end()) continue;
        Fault fault = it->second;
        if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        return fault;
    }
    return std::nullopt;
}

void Emulator::record(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// Returns a copy, as requests may add to the list once the lock is gone.
std::vector<Call> Emulator::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// False means the time ran out first. Requests are counted on arrival, so a true result does not
// mean that the last one is answered or already in calls().
bool Emulator::awaitRequests(long count, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return requests_ >= count; });
}

// Handles one request from count to record, and may run on several threads at once. The mutex is
// taken in short stretches and not across answerFault, which locks it itself and may wait for
// seconds.
void Emulator::serve(const httplib::Request& request, httplib::Response& response) {
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        // Decided while the count is locked but acted on only after the answer is made. With
        // maxRequests 3, the third request is still answered and then stops the server.
        last = options_.maxRequests > 0 && requests_ >= options_.maxRequests;
    }
    changed_.notify_all();
    const std::string operation = request.matches[1];
    const std::string ticket = request.get_header_value("X-Authorization");
    // A fault takes the place of all checks: the body is not parsed, and an unknown operation name
    // can meet a "*" fault too.
    if (const auto fault = takeFault(operation)) {
        answerFault(*fault, operation, ticket, response);
    } else {
        json body;
        bool read = true;
        try {
            body = base::ParseJsonText(request.body);
        } catch (const base::JsonTextError&) {
            read = false;
        }
        Outcome outcome;
        // Compared as a prefix, so that "application/json; charset=utf-8" passes as well.
        if (request.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
            outcome = {kInvalidParams.status,
                       failureBody(kInvalidParams, "the body is not sent as application/json")};
        } else if (!read || !body.is_object()) {
            outcome = {kInvalidParams.status, failureBody(kInvalidParams, "the body is not a JSON object")};
        } else if (!listed(std::begin(kOperations), std::end(kOperations), operation)) {
            outcome = {kNotFound.status, failureBody(kNotFound, "no such operation")};
        } else {
            // Held for the whole operation, so that another request cannot see or change half of
            // it. call, newAccount and newTicket rely on this and do not lock.
            std::lock_guard lock(mutex_);
            outcome = call(operation, body, ticket);
        }
        sendJson(response, outcome.status, outcome.body);
    }
    record({operation, ticket, response.status});
    if (last) stop();
}

void Emulator::answerFault(const Fault& fault, const std::string& operation, const std::string& ticket,
                           httplib::Response& response) {
    if (fault.kind == "refuse") {
        // Headers go out, then the connection closes with the promised body missing: no answer to read.
        response.set_content_provider(64, "application/json",
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    } else if (fault.kind == "timeout") {
        // The wait gives up the mutex, so other requests go on meanwhile. A stop ends it early;
        // otherwise the late answer goes out after timeoutSeconds.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::duration<double>(options_.timeoutSeconds),
                          [this] { return stop_; });
        lock.unlock();
        sendJson(response, 503, failureBody({503, "ServiceUnavailable", "ServiceUnavailable", 1123}, "late"));
    } else if (fault.kind == "http500") {
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
    } else if (fault.kind == "throttle") {
        sendJson(response, kThrottled.status,
                 failureBody(kThrottled, "The client has exceeded the request rate"));
    } else if (fault.kind == "malformed") {
        response.status = 200;
        // Claims success but breaks off inside a string, so it cannot be parsed as JSON.
        response.set_content(R"({"code":200,"status":"OK","data":{"Sess)", "application/json");
    } else if (fault.kind == "mistyped") {
        // Valid JSON in which the known fields have the wrong types, such as a number for the
        // ticket and a text for the version.
        json data = json::object();
        data["SessionTicket"] = 12;
        data["PlayFabId"] = false;
        data["Data"] = "Data";
        data["DataVersion"] = "1";
        data["Leaderboard"] = json::object();
        // A real UpdatePlayerStatistics answer has an empty object as its data, so there is no
        // field to mistype; the data itself becomes a text instead.
        sendJson(response, 200, successBody(operation == "UpdatePlayerStatistics" ? json("none") : data));
    } else if (fault.kind == "oversize") {
        response.status = 200;
        // One byte more than kOversizeBytes, the smallest body that is over that size.
        response.set_content(std::string(kOversizeBytes + 1, ' '), "application/json");
    } else if (fault.kind == "expired") {
        {
            std::lock_guard lock(mutex_);
            // The ticket is really forgotten, so later requests with it are refused by call as
            // well until the player logs in again.
            tickets_.erase(ticket);
        }
        sendJson(response, kNotAuthenticated.status,
                 failureBody(kNotAuthenticated, "the session has expired"));
    } else {
        // Unlike "expired", this leaves the ticket stored, so the same ticket works again once the
        // fault is used up.
        sendJson(response, kInvalidTicket.status,
                 failureBody(kInvalidTicket, "the session ticket is not valid"));
    }
}

// Finds the token's account or makes it; an empty playerId marks one just made. The caller must
// hold the mutex.
Emulator::Account& Emulator::newAccount(const std::string& accessToken) {
    Account& account = accounts_[accessToken];
    if (account.playerId.empty()) {
        static const char* digits = "0123456789ABCDEF";
        // created_ goes up with each new account, which gives each its own seed within a run.
        std::mt19937_64 random(random_ + created_);
        for (int i = 0; i < 16; ++i) account.playerId += digits[random() % 16];
        // The order of creation later decides ties on the leaderboard.
        account.order = created_++;
    }
    return account;
}

// A ticket is the 16-digit player id, a dash and 32 random hex digits, 49 characters in all. It
// counts only once the caller has put it in tickets_.
std::string Emulator::newTicket(const Account& account) {
    std::mt19937_64 random(random_ ^ (tickets_.size() * 0x9E3779B97F4A7C15ull) ^ std::random_device{}());
    static const char* digits = "0123456789ABCDEF";
    std::string ticket = account.playerId + "-";
    for (int i = 0; i < 32; ++i) ticket += digits[random() % 16];
    return ticket;
}

// Runs one listed operation with the mutex held by the caller. Login comes first because it needs
// no ticket; the others share the ticket check after it. Input is checked before anything is
// changed, so a refused request leaves the accounts as they were.
Emulator::Outcome Emulator::call(const std::string& operation, const json& body, const std::string& ticket) {
    auto refuse = [](const ErrorKind& kind, const std::string& message) {
        return Outcome{kind.status, failureBody(kind, message)};
    };
    if (operation == "LoginWithFacebook") {
        const json* title = member(body, "TitleId");
        const json* token = member(body, "AccessToken");
        const json* create = member(body, "CreateAccount");
        if (!title || !title->is_string() || (!options_.titleId.empty() && *title != options_.titleId))
            return refuse(kInvalidParams, "TitleId is not this title");
        if (!token || !token->is_string() || token->get_ref<const std::string&>().empty())
            return refuse(kInvalidParams, "AccessToken is missing");
        if (create && !create->is_boolean()) return refuse(kInvalidParams, "CreateAccount is not a boolean");
        const std::string& text = token->get_ref<const std::string&>();
        // Must be read before newAccount, which adds the account and would make each login look
        // like a returning one.
        const bool exists = accounts_.count(text) > 0;
        // A missing CreateAccount counts as false, so an unknown token is then refused.
        if (!exists && !(create && create->get<bool>()))
            return refuse(kAccountNotFound, "no account for this token");
        Account& account = newAccount(text);
        const std::string session = newTicket(account);
        // Adds to the player's earlier tickets and does not replace them, so several sessions can
        // be open at once.
        tickets_[session] = text;
        json data = json::object();
        data["SessionTicket"] = session;
        data["PlayFabId"] = account.playerId;
        data["NewlyCreated"] = !exists;
        data["LastLoginTime"] = nowText();
        return {200, successBody(std::move(data))};
    }

    if (ticket.empty()) return refuse(kNotAuthenticated, "no session ticket");
    const auto session = tickets_.find(ticket);
    if (session == tickets_.end()) return refuse(kInvalidTicket, "the session ticket is not valid");
    // at finds the account because a ticket is stored only after its account exists, and accounts
    // are not removed here.
    Account& account = accounts_.at(session->second);

    if (operation == "GetUserData") {
        const json* keys = member(body, "Keys");
        if (keys && !(keys->is_array() &&
                      std::all_of(keys->begin(), keys->end(), [](const json& k) { return k.is_string(); })))
            return refuse(kInvalidParams, "Keys is not a list of texts");
        json entries = json::object();
        for (const auto& [key, entry] : account.data) {
            // Without Keys all entries are returned, and with an empty list none. A key the
            // account does not have is left out of the answer and is not an error.
            if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
            json item = json::object();
            item["Value"] = entry.first;
            item["LastUpdated"] = entry.second;
            item["Permission"] = "Private";
            entries[key] = std::move(item);
        }
        json data = json::object();
        data["Data"] = std::move(entries);
        data["DataVersion"] = account.dataVersion;
        return {200, successBody(std::move(data))};
    }
    if (operation == "UpdateUserData") {
        const json* entries = member(body, "Data");
        if (!entries || !entries->is_object() ||
            std::any_of(entries->begin(), entries->end(),
                        [](const json& v) { return !v.is_string() && !v.is_null(); }))
            return refuse(kInvalidParams, "Data is not a map of texts");
        // A null removes its key, and removing one that is not there does nothing.
        for (const auto& [key, value] : entries->items()) {
            if (value.is_null())
                account.data.erase(key);
            else
                account.data[key] = {value.get<std::string>(), nowText()};
        }
        json data = json::object();
        // Goes up by one per request, not per key: at version 4, an update of three keys gives 5,
        // and so does an empty one.
        data["DataVersion"] = ++account.dataVersion;
        return {200, successBody(std::move(data))};
    }
    if (operation == "UpdatePlayerStatistics") {
        const json* list = member(body, "Statistics");
        if (!list || !list->is_array()) return refuse(kInvalidParams, "Statistics is not a list");
        // The whole list is checked before the second loop stores anything, so one bad entry
        // cannot leave the others half applied.
        for (const json& s : *list) {
            const json* name = s.is_object() ? member(s, "StatisticName") : nullptr;
            const json* value = s.is_object() ? member(s, "Value") : nullptr;
            if (!name || !name->is_string() || !value || !value->is_number_integer() ||
                *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
                return refuse(kInvalidParams, "a statistic needs StatisticName and an integer Value");
        }
        // The new value replaces the old even if it is lower. When a name appears twice in the
        // list, the last one stays.
        for (const json& s : *list)
            account.statistics[s["StatisticName"].get<std::string>()] = s["Value"].get<int>();
        return {200, successBody(json::object())};
    }
    // GetLeaderboard
    const json* name = member(body, "StatisticName");
    const json* start = member(body, "StartPosition");
    const json* count = member(body, "MaxResultsCount");
    if (!name || !name->is_string()) return refuse(kInvalidParams, "StatisticName is missing");
    if (!start || !start->is_number_integer() || *start < 0 || *start > 1000000)
        return refuse(kInvalidParams, "StartPosition is not a position");
    if (!count || !count->is_number_integer() || *count < 1 || *count > 100)
        return refuse(kInvalidParams, "MaxResultsCount is not from 1 to 100");
    // Accounts that have not reported this statistic are left out and take up no position.
    std::vector<const Account*> ranked;
    for (const auto& [token, a] : accounts_)
        if (a.statistics.count(name->get<std::string>())) ranked.push_back(&a);
    const std::string statisticName = name->get<std::string>();
    // Highest value first, and on a tie the older account. With 50, 70 and 50 in order of
    // creation, the ranking is second, first, third.
    std::sort(ranked.begin(), ranked.end(), [&statisticName](const Account* a, const Account* b) {
        const int va = a->statistics.at(statisticName), vb = b->statistics.at(statisticName);
        return va != vb ? va > vb : a->order < b->order;
    });
    json board = json::array();
    const auto first = start->get<std::size_t>();
    // StartPosition counts from 0 and may lie past the end, which gives an empty board. With four
    // ranked accounts, start 2 and count 3, the entries are positions 2 and 3.
    for (std::size_t i = first; i < ranked.size() && i < first + count->get<std::size_t>(); ++i) {
        json entry = json::object();
        entry["PlayFabId"] = ranked[i]->playerId;
        entry["DisplayName"] = "";
        entry["StatValue"] = ranked[i]->statistics.at(statisticName);
        entry["Position"] = i;
        board.push_back(std::move(entry));
    }
    json data = json::object();
    data["Leaderboard"] = std::move(board);
    data["Version"] = 0;
    return {200, successBody(std::move(data))};
}

// Only looks the token up: an unknown one gives nullopt and does not create an account.
std::optional<std::string> Emulator::playerOf(const std::string& accessToken) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(accessToken);
    if (it == accounts_.end()) return std::nullopt;
    return it->second.playerId;
}

// Accounts are keyed by token, so finding one by player id means walking through them. An unknown
// player and a missing key both give nullopt.
std::optional<std::string> Emulator::userData(const std::string& playerId, const std::string& key) const {
    std::lock_guard lock(mutex_);
    for (const auto& [token, account] : accounts_) {
        if (account.playerId != playerId) continue;
        const auto it = account.data.find(key);
        if (it != account.data.end()) return it->second.first;
    }
    return std::nullopt;
}

// Searches as userData does; nullopt keeps a statistic that was not reported apart from one with
// the value 0.
std::optional<int> Emulator::statistic(const std::string& playerId, const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [token, account] : accounts_) {
        if (account.playerId != playerId) continue;
        const auto it = account.statistics.find(name);
        if (it != account.statistics.end()) return it->second;
    }
    return std::nullopt;
}

// Puts data in place without a request: the account is made if needed, and the version goes up as
// after an update. No ticket is issued, but a later login with this token finds the account and
// does not need CreateAccount.
std::string Emulator::seed(const std::string& accessToken, const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    Account& account = newAccount(accessToken);
    account.data[key] = {value, nowText()};
    ++account.dataVersion;
    return account.playerId;
}

}  // namespace cloudemu
