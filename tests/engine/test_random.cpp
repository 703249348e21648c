/*
 * Checks that Random is repeatable, stays in bounds and reaches the whole range. Integer ranges
 * leave out their upper end, while float ranges include it and accept swapped ends. Seeds are
 * fixed, so a failure repeats on every run.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(42), b(42), c(43);
    std::vector<std::uint64_t> first;
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const auto v = a.next();
        first.push_back(v);
        EXPECT_EQ(v, b.next());
        // One differing draw out of twenty is enough, since single values may coincide.
        differs |= v != c.next();
    }
    EXPECT_TRUE(differs);
    a.seed(42);
    for (auto v : first) EXPECT_EQ(a.next(), v);
}

// Pinned outputs: a change to the generator or its mapping changes every
// fixed-seed game, so it must show up here first.
TEST(Random, PinnedSequenceForSeedZero) {
    Random raw(0);
    EXPECT_EQ(raw.next(), 0x99EC5F36CB75F2B4ull);
    // A fresh generator, so the raw draw above does not shift these values.
    Random r(0);
    std::array<int, 8> got{};
    for (int& v : got) v = r.range(0, 52);
    EXPECT_EQ(got, (std::array<int, 8>{44, 18, 4, 12, 37, 6, 16, 3}));
}

TEST(Random, IntRangeStaysInBoundsAndCoversEveryValue) {
    Random r(7);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        const int v = r.range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++counts[static_cast<std::size_t>(v - 1)];
    }
    // About 1000 hits per value are expected, so 800 leaves ample room for chance.
    for (int c : counts) EXPECT_GT(c, 800);
}

TEST(Random, IntRangeEdgeCases) {
    Random r(1);
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(3, 4), 3);
    for (int i = 0; i < 100; ++i) {
        // This span, 4294967295, does not fit in an int.
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatsStayInsideInclusiveBounds) {
    Random r(9);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.range(-2.5f, 2.5f);
        ASSERT_GE(w, -2.5f);
        ASSERT_LE(w, 2.5f);
        const float swapped = r.range(3.0f, 1.0f);
        ASSERT_GE(swapped, 1.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

} // namespace
} // namespace engine
