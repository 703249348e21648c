#pragma once
// Where the rules draw their random numbers. The match scene passes the
// engine's shared generator through this interface; self-play gives every
// match (and every thread) an Rng of its own.
#include <array>
#include <cstdint>

namespace Zandri::rules {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

// xoshiro256** seeded through splitmix64 with an unbiased range mapping: the
// same numbers for a seed as the engine's generator, on every platform.
class Rng final : public RandomSource {
public:
    explicit Rng(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    int range(int minInclusive, int maxExclusive) override;

private:
    std::array<std::uint64_t, 4> state_{};
};

// Forward Fisher-Yates, as the match shuffles its lists: for i from 0 to n-2,
// draw j in [i, n) and exchange entries i and j. n entries draw n-1 numbers.
template <class T>
void shuffle(T* first, int n, RandomSource& random) {
    for (int i = 0; i + 1 < n; ++i) {
        const int j = random.range(i, n);
        const T t = first[i];
        first[i] = first[j];
        first[j] = t;
    }
}

} // namespace Zandri::rules
