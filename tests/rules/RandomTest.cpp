/*
 * Pins the random numbers the rules draw and the way a shuffle uses them. SeededRandom is compared
 * with a std::mt19937 of the same seed, and StaticsClass::Shuffle runs on scripted draws that also
 * record the bounds asked for. A change in the scaling, or in the number or order of draws, would
 * change what a seed produces and fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "RulesTestSupport.h"
#include "board/rules/Random.h"
#include "board/rules/StaticsClass.h"

namespace {

TEST(SeededRandom, RangeIsTheScaledHighWordOfMt19937) {
    rules::SeededRandom random(1234);
    std::mt19937 gen(1234);
    const std::pair<int, int> ranges[] = {{0, 10}, {5, 14},         {-3, 3},
                                          {0, 1},  {0, 2147483647}, {-2147483647 - 1, 0}};
    // Both generators advance together, one draw for each range, so an extra draw in Range would
    // upset the ranges after it.
    for (const auto& [lo, hi] : ranges) {
        // The difference is taken in 64 bits because the last range spans 2147483648, one more
        // than an int holds.
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        const int expected = lo + static_cast<int>((static_cast<std::uint64_t>(gen()) * span) >> 32);
        EXPECT_EQ(random.Range(lo, hi), expected) << lo << ".." << hi;
    }
}

TEST(SeededRandom, EmptyRangeGivesLoWithoutDrawing) {
    rules::SeededRandom a(7), b(7);
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Range(9, 2), 9);
    // b has not drawn yet, so equal values show that the two empty ranges consumed nothing.
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(SeededRandom, StaysInsideTheRange) {
    rules::SeededRandom random(99);
    for (int i = 0; i < 10000; ++i) {
        const int v = random.Range(3, 12);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 12);
    }
}

TEST(StaticsClassShuffle, IsForwardFisherYates) {
    // Offsets 2, 0, 1: i=0 swaps with 2, i=1 stays, i=2 swaps with 3.
    rules_test::ScriptedRandom random({2, 0, 1});
    std::vector<char> list{'a', 'b', 'c', 'd'};
    StaticsClass::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<char>{'c', 'b', 'd', 'a'}));
    EXPECT_EQ(random.calls, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));
}

TEST(StaticsClassShuffle, ShortListsDrawNothing) {
    rules_test::ScriptedRandom random;
    std::vector<int> empty, one{5};
    StaticsClass::Shuffle(empty, random);
    StaticsClass::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_TRUE(random.calls.empty());
}

}  // namespace
