/*
 * Checks that shuffling a list uses the running engine's random generator in a fixed order of
 * draws, and that swapping entries refuses indices outside the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "game/kvo/ExtensionMethods.h"

namespace {

// Replays the draws a forward Fisher-Yates pass must make on a copy of the
// generator and checks that the shuffle made exactly those draws and swaps.
TEST(ExtensionMethods, ShuffleDrawsOnePerEntryButTheLastAndPermutes) {
    for (int n : {0, 1, 2, 5, 52}) {
        SCOPED_TRACE(n);
        engine::Engine engine(engine::EngineOptions{{720, 1280}, 1234u + static_cast<unsigned>(n)});
        std::vector<int> list(static_cast<std::size_t>(n));
        std::iota(list.begin(), list.end(), 0);

        // The copy has to be taken before the shuffle, so both start in the same state. For n = 5
        // the loop draws four times, the last time from 3 or 4; lists of 0 and 1 entries draw
        // nothing.
        engine::Random replay = engine.random();
        std::vector<int> expected = list;
        for (int i = 0; i + 1 < n; ++i)
            std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(replay.range(i, n))]);

        ExtensionMethods::Shuffle(list);
        EXPECT_EQ(list, expected);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), expected.begin()));
        EXPECT_EQ(engine.random().next(), replay.next()) << "the shuffle made a different number of draws";
    }
}

TEST(ExtensionMethods, SwapExchangesOrRejectsIndicesOutsideTheList) {
    std::vector<std::string> list{"a", "b", "c"};
    ExtensionMethods::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    ExtensionMethods::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    // Index 3 is one past the end of three entries. The pair 3,3 is refused too, so equal indices
    // do not skip the range check.
    for (auto [a, b] : {std::pair{-1, 0}, std::pair{0, 3}, std::pair{3, 3}}) {
        EXPECT_THROW(ExtensionMethods::Swap(list, a, b), std::out_of_range);
    }
    std::vector<int> empty;
    EXPECT_THROW(ExtensionMethods::Swap(empty, 0, 0), std::out_of_range);
}

} // namespace
