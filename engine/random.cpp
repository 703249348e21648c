#include "engine/random.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

Random::Random() : Random(0) {}
Random::Random(std::uint64_t s) { seed(s); }

void Random::seed(std::uint64_t s) {
    // splitmix64 never yields four zero words, which xoshiro must not start from.
    for (auto& word : state_) word = splitmix64(s);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws below 2^64 mod span are rejected so that every residue is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    constexpr std::uint64_t steps = (1u << 24) - 1; // 2^24 evenly spaced floats, 0 and 1 included.
    return static_cast<float>(next() >> 40) / static_cast<float>(steps);
}

float Random::range(float minInclusive, float maxInclusive) {
    const float v = minInclusive + (maxInclusive - minInclusive) * value();
    // Rounding of the product may step just past a bound; keep the result inside.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

} // namespace engine
