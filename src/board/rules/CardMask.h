#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace rules {

// The most cards a board the solver takes; the largest generated level holds about 180.
constexpr int kMaxCards = 256;

// A set of card ids as a fixed bitmask: cheap to copy, compare and hash inside the search.
struct CardMask {
    std::array<std::uint64_t, kMaxCards / 64> w{};

    void set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void reset(int i) { w[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }

    bool none() const {
        for (std::uint64_t word : w)
            if (word) return false;
        return true;
    }
    int count() const {
        int n = 0;
        for (std::uint64_t word : w) n += std::popcount(word);
        return n;
    }
    bool intersects(const CardMask& o) const {
        for (std::size_t k = 0; k < w.size(); ++k)
            if (w[k] & o.w[k]) return true;
        return false;
    }
    CardMask operator&(const CardMask& o) const {
        CardMask r;
        for (std::size_t k = 0; k < w.size(); ++k) r.w[k] = w[k] & o.w[k];
        return r;
    }
    bool operator==(const CardMask&) const = default;

    std::uint64_t hash() const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t word : w) {
            h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return h ^ (h >> 31);
    }

    // Calls f(id) for every id in the set, in increasing order.
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t k = 0; k < w.size(); ++k) {
            std::uint64_t word = w[k];
            while (word) {
                f(static_cast<int>(k * 64) + std::countr_zero(word));
                word &= word - 1;
            }
        }
    }
};

}  // namespace rules
