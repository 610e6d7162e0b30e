#pragma once
#include <functional>
#include <memory>
#include <string>

// The store's in-app review, as the game asks for it: a request answers a flow to launch, or an error; a
// launched flow ends without telling whether the player rated the game. Answers come on the main loop, never
// during the call, and never once the service object is gone.
class ReviewService {
public:
    // The store's answer to a request: the flow to launch, or why there is none.
    struct ReviewInfo {
        std::string error;  // empty: the flow can be launched
        bool ok() const { return error.empty(); }
    };

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(const ReviewInfo&)> onAnswer) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> onEnd) = 0;

    // The review service of this device. On the desktop it is the local one: each request is appended as a
    // line of JSON with the device's local time to kRequestsFile in the data folder (LocalServices); a
    // request that cannot be recorded answers an error, and a launched flow ends at once.
    static std::unique_ptr<ReviewService> Create();
    static constexpr const char* kRequestsFile = "review-requests.jsonl";
};
