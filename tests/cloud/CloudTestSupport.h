#pragma once
// The HTTP client of the cloud player service on a bare engine, against the emulator on a free port of the
// loopback address. Answers of the network run on the main loop: await() waits (bounded, real time) for the
// worker to post them, then steps one frame of virtual time so they run.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "lib/cloudemu/Emulator.h"
#include "platform/core/Engine.h"
#include "platform/services/HttpCloud.h"

namespace cloudtest {

inline eng::CloudSettings httpSettings(int port) {
    eng::CloudSettings s;
    s.service = "http";
    s.baseUrl = "http://127.0.0.1:" + std::to_string(port);
    s.titleId = "LARK1";
    s.connectSeconds = 2;
    s.requestSeconds = 2;
    return s;
}

inline cloudemu::Options emulatorOptions() {
    cloudemu::Options o;
    o.titleId = "LARK1";
    o.maxSeconds = 300;  // never outlives a stuck test
    o.timeoutSeconds = 20;
    return o;
}

// One answer of the client, kept when it ran.
template <class T>
struct Awaited {
    std::optional<eng::CloudAnswer<T>> answer;
    auto handler() {
        return [this](const eng::CloudAnswer<T>& a) { answer = a; };
    }
};

// Steps frames until nothing of the client is on its way, running the answers on the main loop.
inline void settle(eng::Engine& engine) {
    for (int frame = 0; frame < 100 && engine.outside.inFlight() > 0; ++frame) {
        engine.outside.awaitQuiet(30);
        engine.step(1.0 / 60.0);
    }
    engine.step(1.0 / 60.0);
}

// A peer that answers every call with the same status and body, for answers the emulator never gives. It
// also answers the login with `loginBody` when that is set.
class FixedPeer {
public:
    FixedPeer(int status, std::string body, std::string loginBody = {})
        : status_(status), body_(std::move(body)), loginBody_(std::move(loginBody)) {
        server_.Post(
            R"(/Client/([A-Za-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
                const bool login = request.matches[1] == "LoginWithFacebook" && !loginBody_.empty();
                std::string body = login ? loginBody_ : body_;
                // A peer that repeats what it was sent: the header's ticket ends up in its error message.
                for (auto at = body.find("{ticket}"); at != std::string::npos; at = body.find("{ticket}"))
                    body.replace(at, 8, request.get_header_value("X-Authorization"));
                response.status = login ? 200 : status_;
                response.set_content(body, "application/json");
            });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            served_ = true;
        });
    }
    ~FixedPeer() {
        while (!server_.is_running() && !served_) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    int status_;
    std::string body_, loginBody_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> served_{false};
};

}  // namespace cloudtest
