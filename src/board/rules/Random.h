#pragma once
#include <cstdint>
#include <random>

namespace rules {

// The rules never seed themselves: every draw comes from a source handed in by the caller.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer, lo included, hi excluded; lo when hi <= lo (and nothing is drawn).
    virtual int Range(int lo, int hi) = 0;
};

// Deterministic source for tools and tests:
//   Range(lo, hi) = lo + (int)(((uint64_t)gen() * (uint64_t)(hi - lo)) >> 32)   on a std::mt19937.
// The game's controller deals from one of these too (seeded from the engine's dealing seed), so one seed
// deals the same board in the game and in the tools.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : gen_(seed) {}
    int Range(int lo, int hi) override;

private:
    std::mt19937 gen_;
};

}  // namespace rules
