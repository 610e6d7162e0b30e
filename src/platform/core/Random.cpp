/*
 * Maps raw 32-bit draws of the generator onto integer and float ranges.
 */
#include "platform/core/Random.h"

namespace eng {

Random::Random() : gen_(std::random_device{}()) {}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Scales the draw instead of taking a remainder: with a span of 10, a draw of 2147483648 gives
    // offset 5.
    return lo + static_cast<int>((static_cast<std::uint64_t>(gen_()) * span) >> 32);
}

float Random::range(float lo, float hi) {
    // The divisor is the largest possible draw, so unit can reach exactly 1.
    const double unit = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(lo + (hi - lo) * unit);
}

}  // namespace eng
