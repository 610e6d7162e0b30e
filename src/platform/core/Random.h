#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Uniform random source on a std::mt19937, for the engine's effects; the game deals with the rules' own
// seeded source (rules::SeededRandom).
class Random {
public:
    Random();  // unseeded: seeded from the device's entropy
    explicit Random(std::uint32_t seed) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }

    int range(int lo, int hi);        // lo included, hi excluded; lo when hi <= lo
    float range(float lo, float hi);  // lo to hi, both included
    float value() { return range(0.0f, 1.0f); }
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

}  // namespace eng
