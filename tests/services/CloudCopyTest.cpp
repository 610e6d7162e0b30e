// The reading of a downloaded profile before its merge: bounded, repaired, its lists made honest.
#include <gtest/gtest.h>

#include "profile/CloudCopy.h"

namespace {

// Ten megabytes never come through a cloud service (their answers are bounded below that); read directly,
// they are refused before any parsing, as is anything beyond the bound.
TEST(CloudCopyReading, RefusesATextBeyondTheBoundUnreadAndRepairsTheRest) {
    for (const std::size_t size : {CloudCopy::kMaxBytes + 1, std::size_t{10} << 20}) {
        const CloudCopy big = ReadCloudCopy(R"({"coint":999999,"x":")" + std::string(size, 'x') + R"("})");
        EXPECT_FALSE(big.player);
        EXPECT_NE(big.refused.find("more than a profile can be"), std::string::npos);
    }

    std::string ids = "[";
    for (std::size_t i = 0; i < CloudCopy::kMaxUnlocks + 50; ++i) ids += std::to_string(i % 1200) + ",";
    ids += "5,5,-3]";
    const CloudCopy copy = ReadCloudCopy(R"({"listResult":[{"mapID":4,"star":1},{"mapID":4,"star":3}],)"
                                         R"("listTileUnlock":)" +
                                         ids + "}");
    ASSERT_TRUE(copy.player);
    EXPECT_EQ(copy.player->listResult, (std::vector<ResultPlaying>{{4, 3, 0, 0}}));
    EXPECT_EQ(copy.player->listTileUnlock.size(), CloudCopy::kMaxUnlocks);
    EXPECT_FALSE(copy.issues.empty());
}

TEST(CloudCopyReading, ATextThatIsNoProfileGivesNothingToMerge) {
    const std::string unterminated = "\"" + std::string(500'000, 'x') + "\n\x01";
    for (const std::string& text :
         {std::string("{{{ nope"), std::string("[1,2,3]"), std::string("\"a text\""), std::string(),
          std::string("{\"coint\": 5"), unterminated}) {
        SCOPED_TRACE(text.substr(0, 20));
        const CloudCopy copy = ReadCloudCopy(text);
        EXPECT_FALSE(copy.player);
        EXPECT_FALSE(copy.refused.empty());
        // Told on one short log line, whatever the text quoted.
        EXPECT_LT(copy.refused.size(), 200u);
        EXPECT_EQ(copy.refused.find_first_of("\n\x01"), std::string::npos);
    }
}

}  // namespace
