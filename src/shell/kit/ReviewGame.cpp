/*
 * Counts review requests in the preferences and, on the counts that Asks picks, runs a routine
 * that takes the store's review flow in two steps, request then launch. The new count is stored
 * before the routine starts, so a failed review still uses up its turn.
 */
#include "shell/kit/ReviewGame.h"

#include <limits>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/scene/Instance.h"
#include "platform/storage/Prefs.h"
#include "services/ReviewService.h"

void ReviewGame::awake() {
    eng::claimInstance(Instance, this, eng::SecondInstance::Destroyed, true);
}

void ReviewGame::onDestroy() {
    eng::releaseInstance(Instance, this);
}

// With startreview 3 and repeat 10 the counts 3, 13 and 23 ask: 23 - 3 = 20 leaves no remainder.
// Testing repeat first keeps the remainder from being taken by 0.
bool ReviewGame::Asks(long long count) const {
    if (count == startreview) return true;
    // Only counts past the first ask repeat it: before it, a remainder of 0 is no ask.
    return repeat != 0 && count > startreview && (count - startreview) % repeat == 0;
}

void ReviewGame::ShowReview() {
    eng::Prefs* prefs = eng::Engine::current().prefs.get();
    if (!prefs) return;
    const long long stored = prefs->getInt(kReviewTimeKey, 0);
    // A stored count at the maximum stays there: one is taken off before one is added, so the sum
    // cannot overflow.
    const long long count = (stored < std::numeric_limits<long long>::max() ? stored : stored - 1) + 1;
    prefs->setInt(kReviewTimeKey, count);
    if (Asks(count))
        startRoutine(StartTheReview());
    else
        eng::log().info("Call Show review but not enter" + std::to_string(count) + "/" +
                        std::to_string(startreview));
}

eng::Routine ReviewGame::StartTheReview() {
    eng::log().info("StartTheReview");
    co_await eng::seconds(1);
    // The service lives as long as this routine: once the routine is stopped, no answer reaches it.
    const std::unique_ptr<ReviewService> reviewManager = ReviewService::Create();
    std::optional<ReviewService::ReviewInfo> answer;
    reviewManager->RequestReviewFlow([&answer](const ReviewService::ReviewInfo& info) { answer = info; });
    while (!answer) co_await eng::nextFrame();
    if (!answer->ok()) {
        eng::log().warning("ReviewGame: the review request failed: " + answer->error);
        co_return;
    }
    bool ended = false;
    reviewManager->LaunchReviewFlow(*answer, [&ended] { ended = true; });
    while (!ended) co_await eng::nextFrame();
}
