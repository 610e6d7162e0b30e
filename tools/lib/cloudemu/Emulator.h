#pragma once
// A stand-in for the cloud player service on the loopback address, speaking the REST protocol of
// docs/cloud-protocol.md, for tests and for runs of the game without the network. Accounts live in memory:
// a social access token names its account, each account holds its user data (with a DataVersion) and its
// statistics. Faults can be set per operation for the next N calls or for every call; a call that meets a
// fault never changes the store.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace cloudemu {

// The ways a call can be made to fail:
//   "refuse"     the connection is closed before any answer, as when the service cannot be reached;
//   "timeout"    the answer waits `timeoutSeconds` (longer than a client's time-out), then is an error;
//   "http500"    HTTP 500 with a plain text body, not the envelope;
//   "throttle"   the service's own 429 envelope, "APIClientRequestRateLimitExceeded";
//   "malformed"  a 200 answer whose body is not JSON;
//   "mistyped"   the 200 envelope whose data has members of the wrong types;
//   "oversize"   a 200 answer of more than 8 MB;
//   "expired"    401 "NotAuthenticated", and the ticket sent is forgotten, as when a session runs out;
//   "foreign"    401 "InvalidSessionTicket", as for a ticket of another title or player. (Answering with
//                another player's data instead would not be seen by a client: the protocol's answers do not
//                name the player, so the refusal is what a client can be tested against.)
struct Fault {
    std::string kind;
    int times = -1;  // calls it applies to; -1 for every call
};

struct Options {
    int port = 0;                         // 0: a free port, reported by start()
    std::string titleId;                  // when set, a login for another title is refused
    long maxRequests = 0;                 // stops by itself after this many requests (0: no bound)
    double maxSeconds = 0;                // stops by itself after this many seconds (0: no bound)
    double timeoutSeconds = 30;           // how long a "timeout" fault holds its answer
    std::size_t maxBodyBytes = 1u << 20;  // larger request bodies are refused (413)
};

// One call as the emulator saw it, for tests.
struct Call {
    std::string operation;
    std::string ticket;  // the X-Authorization header, empty when there was none
    int status = 0;
};

// The faults of a faults file: {"faults": [{"operation": "GetUserData", "kind": "http500", "times": 2}, ...]}
// ("operation": "*" for every operation; "times" left out for every call). Throws std::runtime_error naming
// the fault entry that cannot be read.
std::vector<std::pair<std::string, Fault>> readFaults(const std::string& text);

class Emulator {
public:
    static constexpr std::size_t kOversizeBytes = 8u << 20;

    explicit Emulator(Options options = {});
    // Stops serving and waits for the threads.
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Binds 127.0.0.1 and serves on threads of its own; answers the port. Throws when it cannot bind.
    int start();
    // Stops serving: at once, or once a bound of the options is reached. Idempotent.
    void stop();
    // Blocks until the emulator has stopped.
    void wait();
    int port() const { return port_; }

    // Sets a fault on an operation ("*": every operation). A later fault on the same operation replaces it.
    void fault(const std::string& operation, Fault fault);
    void clearFaults();

    // The store, for tests.
    std::optional<std::string> playerOf(const std::string& accessToken) const;
    std::optional<std::string> userData(const std::string& playerId, const std::string& key) const;
    std::optional<int> statistic(const std::string& playerId, const std::string& name) const;
    // Sets an entry of an account's user data, creating the account for the token.
    std::string seed(const std::string& accessToken, const std::string& key, const std::string& value);
    // The calls answered so far.
    std::vector<Call> calls() const;
    // Blocks until `count` requests have arrived (answered or not) or `seconds` have passed; true when they
    // have.
    bool awaitRequests(long count, double seconds);

private:
    struct Account {
        std::string playerId;
        std::map<std::string, std::pair<std::string, std::string>> data;  // key -> value, last updated
        int dataVersion = 0;
        std::map<std::string, int> statistics;
        std::size_t order = 0;
    };
    struct Outcome {
        int status = 200;
        nlohmann::ordered_json body;
    };

    void serve(const httplib::Request& request, httplib::Response& response);
    std::optional<Fault> takeFault(const std::string& operation);
    void answerFault(const Fault& fault, const std::string& operation, const std::string& ticket,
                     httplib::Response& response);
    Outcome call(const std::string& operation, const nlohmann::ordered_json& body, const std::string& ticket);
    Account& newAccount(const std::string& accessToken);
    std::string newTicket(const Account& account);
    void record(Call call);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread serving_, watchdog_;
    std::atomic<bool> served_{false};  // the server's loop has ended
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a stop or a request
    bool stop_ = false;
    long requests_ = 0;
    std::map<std::string, Fault> faults_;
    std::map<std::string, Account> accounts_;     // by access token
    std::map<std::string, std::string> tickets_;  // session ticket -> access token
    std::vector<Call> calls_;
    std::size_t created_ = 0;
    std::uint64_t random_;
};

}  // namespace cloudemu
