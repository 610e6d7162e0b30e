/*
 * Answers review requests locally, by appending each one to a file in the data folder. The request
 * is recorded during the call, and its outcome travels with the callback through Answer to the
 * main loop; a launched flow ends by the same path.
 */
#include "services/ReviewService.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Lifetime.h"
#include "platform/culture/Culture.h"
#include "platform/culture/LocalTime.h"
#include "services/LocalServices.h"

namespace {

class LocalReviewService : public ReviewService {
public:
    void RequestReviewFlow(std::function<void(const ReviewInfo&)> onAnswer) override {
        // Record runs here, while the capture is built, so the line is written even if the answer
        // is later dropped with the service.
        Answer([info = ReviewInfo{Record()}, onAnswer = std::move(onAnswer)] {
            if (onAnswer) onAnswer(info);
        });
    }

    void LaunchReviewFlow(const ReviewInfo&, std::function<void()> onEnd) override {
        eng::log().info("ReviewService: the local store has no review screen; the flow ends");
        Answer(std::move(onEnd));
    }

private:
    // Appends the request's line; answers why it could not, or nothing.
    static std::string Record() {
        if (LocalServices::folder.empty()) return "no data folder to record the review request in";
        const eng::Engine& engine = eng::Engine::current();
        const eng::LocalTime now = engine.culture ? engine.culture->now() : eng::realLocalNow();
        const nlohmann::ordered_json line = {{"time", eng::formatIso8601(now)}, {"request", "review"}};
        const std::filesystem::path file = LocalServices::folder / kRequestsFile;
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (out) out << line.dump() << '\n';
        // Closing flushes the buffer, so a write that fails only at that point still turns into an
        // error answer.
        if (out) out.close();
        if (!out) return "cannot record the review request in " + file.string() + ": " + std::strerror(errno);
        return {};
    }

    // On the main loop at the next frame, unless this service is gone by then.
    void Answer(std::function<void()> fn) {
        eng::after(0,
                   [fn = std::move(fn)] {
                       if (fn) fn();
                   },
                   {life_.watch()});
    }

    // Its watch is what drops the answers still pending when the service is destroyed.
    eng::LifeToken life_;
};

}  // namespace

std::unique_ptr<ReviewService> ReviewService::Create() {
    return std::make_unique<LocalReviewService>();
}
