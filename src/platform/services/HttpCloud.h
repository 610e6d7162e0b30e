#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/CloudReplies.h"
#include "platform/services/CloudService.h"
#include "platform/services/ServiceSettings.h"

namespace eng {

// The cloud player service over its REST protocol (docs/cloud-protocol.md), with libcurl. One worker thread
// sends the calls one after the other, in the order made, so a later save never overtakes an earlier one.
// A call counts as outside work from the moment it is made until its answer is posted; the answer, parsed and
// checked on the worker, runs on the main loop, where the handler the caller gave is kept (the worker never
// holds anything of the caller's).
//
// Answers are read strictly: a transfer that fails, an HTTP status or envelope code other than 200, a body
// that is not the envelope, or an operation's data of the wrong form is a CloudError, never a throw. A 401
// for an expired or unknown session ticket drops the ticket; later calls answer "session" until the next
// login. The ticket is sent only in the X-Authorization header and never appears in an error or the dump.
class HttpCloud : public CloudService {
public:
    // Answers larger than this are refused while they arrive.
    static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

    HttpCloud(Engine& engine, const CloudSettings& settings);
    // Stops the worker at once (a transfer in flight is cancelled) and drops the answers not yet run.
    ~HttpCloud() override;
    HttpCloud(const HttpCloud&) = delete;
    HttpCloud& operator=(const HttpCloud&) = delete;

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

    // What a call's answer was, once the transfer is over and the envelope read (the data of a success).
    using Reply = CloudReply;

private:
    struct Request {
        std::uint64_t id = 0;
        std::string operation;
        std::string body;
        std::string ticket;                // empty for the login
        std::vector<std::string> secrets;  // never to be repeated from the peer's words
    };
    // Reads a call's reply for its caller and hands it over; answers the call's fault, if any.
    using Handler = std::function<std::optional<CloudError>(Reply)>;

    void send(std::string operation, const Json& body, std::vector<Secret> secrets, Handler handler);
    void answer(std::uint64_t id, Reply reply, const std::string& ticketSent);
    void work();
    Reply transfer(void* easy, const Request& request);

    Engine& engine_;
    CloudSettings settings_;

    // Main loop only.
    Secret ticket_;
    std::string playerId_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Handler> handlers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int calls_ = 0, failures_ = 0;
    std::string lastError_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Request> queue_;
    bool stop_ = false;
    void* multi_ = nullptr;  // the curl multi handle, woken when a call is queued or the client stops
    std::thread worker_;
};

}  // namespace eng
