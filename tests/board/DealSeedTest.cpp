#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BoardHarness.h"
#include "board/LoadData.h"

namespace {

using namespace boardtest;

// The faces dealt, card by card.
std::vector<int> Faces(const Json& game) {
    std::vector<int> faces;
    for (const Json& c : game["listCard"]) faces.push_back(c["index"]);
    return faces;
}

// A seed deals the same boards in every build: the faces of the first deal and of a replay after it (the
// dealing stream goes on from one game to the next), pinned for a few seeds, the extremes included.
TEST(DealSeed, ASeedDealsTheBoardsItAlwaysDealt) {
    struct Case {
        std::uint32_t seed;
        std::vector<int> first, replay;
    };
    const Case cases[] = {
        {0, {5, 7, 10, 5, 10, 8, 10, 8, 8, 7, 5, 7}, {13, 13, 10, 17, 13, 13, 17, 17, 13, 13, 10, 10}},
        {1, {6, 5, 6, 5, 6, 5, 11, 5, 5, 11, 11, 5}, {7, 10, 8, 15, 8, 8, 15, 7, 10, 15, 7, 10}},
        {7, {9, 11, 8, 11, 9, 9, 9, 8, 8, 11, 9, 9}, {11, 11, 14, 11, 9, 9, 11, 11, 14, 9, 14, 11}},
        {4294967295u, {4, 4, 4, 8, 5, 5, 4, 4, 4, 5, 8, 8}, {10, 3, 10, 11, 3, 7, 7, 3, 7, 11, 11, 10}},
    };
    Assets assets;
    assets.map(4, FlatMap(4, 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const Profile profile = Profile::At(4);
        auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "4", "--seed",
                                                std::to_string(c.seed)} +
                       profile.args());
        EXPECT_EQ(Faces(Game(*h)), c.first);
        h->node("GamePlay").get<LoadData>()->ReplayGame();
        EXPECT_EQ(Faces(Game(*h)), c.replay);
    }
}

}  // namespace
