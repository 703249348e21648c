#pragma once
// List shuffle of the Teen Patti table.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace TeenPatti {

struct ListExtensions {
    // Forward Fisher-Yates pass with the engine's shared random generator: for
    // i from 0 to n-2, draw j in [i, n) and exchange entries i and j. Lists of
    // fewer than two entries are left as they are and draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = engine::random().range(i, n);
            using std::swap;
            if (j != i) swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

} // namespace TeenPatti
