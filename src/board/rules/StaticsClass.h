#pragma once
#include <utility>
#include <vector>

#include "board/rules/Random.h"

struct StaticsClass {
    // Forward Fisher-Yates: for i in 0..n-2 draw j in [i, n) and swap. The draw order is part of the
    // deal, so a seed reproduces a shuffle.
    template <class T>
    static void Shuffle(std::vector<T>& list, rules::RandomSource& random) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = random.Range(i, n);
            std::swap(list[i], list[j]);
        }
    }
};
