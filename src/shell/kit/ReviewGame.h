#pragma once
#include "platform/core/Routine.h"
#include "platform/scene/Behaviour.h"

// Asks the store for a review now and then: every win counts a request under "ReviewTime"; the count
// startreview asks, and after it every repeat-th count. One object for the run, kept across scene loads; a
// second one destroys itself.
class ReviewGame : public eng::Behaviour {
public:
    inline static ReviewGame* Instance = nullptr;
    static constexpr const char* kReviewTimeKey = "ReviewTime";

    int startreview = 3;
    int repeat = 10;  // 0: only the count startreview asks

    // Counts a request and, when this count asks, starts the review a second later.
    void ShowReview();
    // Whether the request numbered `count` asks for a review.
    bool Asks(long long count) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    eng::Routine StartTheReview();
};
