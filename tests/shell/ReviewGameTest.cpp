// The store review: which counted requests ask, and the request through the local review service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/ReviewService.h"
#include "shell/kit/ReviewGame.h"
#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(ReviewRule, TheStartCountAsksAndThenEveryRepeatAfterIt) {
    const struct {
        int startreview, repeat;
        long long count;
        bool asks;
    } kCases[] = {
        {3, 10, 1, false}, {3, 10, 2, false}, {3, 10, 3, true}, {3, 10, 4, false}, {3, 10, 12, false},
        {3, 10, 13, true}, {3, 10, 23, true}, {3, 0, 3, true},  {3, 0, 4, false},  {3, 0, 13, false},
        {3, 1, 4, true},   {3, 1, 2, false},  {3, 2, 1, false}, {3, -2, 5, true},  {3, -2, 1, false},
    };
    ReviewGame review;
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.startreview << " " << c.repeat << " " << c.count);
        review.startreview = c.startreview;
        review.repeat = c.repeat;
        EXPECT_EQ(review.Asks(c.count), c.asks);
    }
}

// Each run wins level 1 (the developer key W) with a stored count, so the win panel counts one request.
struct Review : testing::Test {
    std::unique_ptr<test::Harness> h;
    void Win(int reviewTime) {
        h.reset();  // one engine at a time
        h = std::make_unique<test::Harness>(
            std::vector<std::string>{"--dev", "--set-pref", "ReviewTime=" + std::to_string(reviewTime)});
        h->run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 1\nkey w\nwait 1");
    }
    std::filesystem::path Requests() const { return h->dataDir() / ReviewService::kRequestsFile; }
    int Lines() const {
        std::ifstream in(Requests());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            const Json j = Json::parse(line);
            EXPECT_TRUE(j.contains("time") && j["time"].is_string()) << line;
            ++n;
        }
        return n;
    }
};

TEST_F(Review, TheThirdWinAsksTheStoreASecondLaterAndTheFourthDoesNot) {
    Win(2);
    EXPECT_EQ(h->dump()["prefs"]["ReviewTime"], 3);
    EXPECT_TRUE(h->logged("StartTheReview"));
    EXPECT_EQ(Lines(), 0) << "the request waits a second";
    h->wait(1.1);
    EXPECT_EQ(Lines(), 1);
    EXPECT_TRUE(h->logged("the flow ends"));

    Win(3);
    h->wait(2);
    EXPECT_EQ(h->dump()["prefs"]["ReviewTime"], 4);
    EXPECT_TRUE(h->logged("Call Show review but not enter4/3"));
    EXPECT_FALSE(h->logged("StartTheReview"));
    EXPECT_EQ(Lines(), 0);
}

// The store answers an error: the routine ends there, and the next counted request is the next chance.
TEST_F(Review, ARequestThatFailsEndsWithoutLaunchingTheFlow) {
    h.reset();  // one engine at a time
    h = std::make_unique<test::Harness>(std::vector<std::string>{"--dev", "--set-pref", "ReviewTime=2"});
    std::filesystem::create_directory(Requests());  // nothing can be appended to a folder
    h->run("wait 5.1\nclick UICanvas/Home/btnPlay\nwait 1\nkey w\nwait 3");
    EXPECT_TRUE(h->logged("StartTheReview"));
    EXPECT_TRUE(h->logged("the review request failed: cannot record the review request"));
    EXPECT_FALSE(h->logged("the flow ends"));
}

}  // namespace
