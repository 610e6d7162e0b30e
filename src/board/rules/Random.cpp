/*
 * Scales one 32-bit draw onto the range by multiply and shift, without a modulo.
 */
#include "board/rules/Random.h"

namespace rules {

int SeededRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Subtracted in 64 bits, since hi - lo can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>((static_cast<std::uint64_t>(gen_()) * span) >> 32);
}

}  // namespace rules
