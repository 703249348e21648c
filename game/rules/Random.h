#pragma once
// Where the rules draw their random numbers. The match scene passes the
// engine's shared generator through this interface; self-play gives every
// match (and every thread) an Rng of its own.
#include <array>
#include <cstdint>
#include <type_traits>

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
    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }
    // Raw outputs below 2^64 mod span are drawn again, so every value of the
    // span is equally likely; the remainder of the rest is the value.
    int range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        std::uint64_t rest;
        if (span < kSmallSpans) {
            const SmallSpan& small = kSmallSpanTable[span];
            std::uint64_t r = next();
            while (r < small.threshold) r = next();
            rest = remainder(r, span, small.reciprocal);
        } else {
            const std::uint64_t threshold = (0 - span) % span;
            std::uint64_t r = next();
            while (r < threshold) r = next();
            rest = r % span;
        }
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(rest));
    }

    // x mod span by multiplication, for 0 < span < 64: what range() uses in
    // place of a division. Equal to x % span for every x.
    static constexpr std::uint64_t smallRemainder(std::uint64_t x, std::uint64_t span) {
        return remainder(x, span, kSmallSpanTable[span].reciprocal);
    }
    static constexpr std::uint64_t kSmallSpans = 64;

private:
    __extension__ using Wide = unsigned __int128;

    static constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    // With m = 2^128 / span rounded up, the fraction (m * x) mod 2^128 times
    // span, over 2^128, is x mod span exactly for every 64-bit x (128
    // fraction bits are twice the bits of x and span).
    static constexpr std::uint64_t remainder(std::uint64_t x, std::uint64_t span, Wide reciprocal) {
        const Wide fraction = reciprocal * x;
        const Wide low = (static_cast<Wide>(static_cast<std::uint64_t>(fraction)) * span) >> 64;
        const Wide high = static_cast<Wide>(static_cast<std::uint64_t>(fraction >> 64)) * span;
        return static_cast<std::uint64_t>((low + high) >> 64);
    }

    // For the spans a shuffle of the deck or a draw on the board uses: 2^64
    // mod span, and the reciprocal for the remainder.
    struct SmallSpan {
        std::uint64_t threshold;
        Wide reciprocal;
    };
    static constexpr std::array<SmallSpan, kSmallSpans> kSmallSpanTable = [] {
        std::array<SmallSpan, kSmallSpans> t{};
        for (std::uint64_t span = 1; span < kSmallSpans; ++span)
            t[span] = SmallSpan{(0 - span) % span, ~Wide{0} / span + 1};
        return t;
    }();

    std::array<std::uint64_t, 4> state_{};
};

// Forward Fisher-Yates, as the match shuffles its lists: for i from 0 to n-2,
// draw j in [i, n) and exchange entries i and j. n entries draw n-1 numbers.
// `Source` is RandomSource or the Rng itself, whose draws then inline (on a
// local copy of it, so its state stays in registers while entries move).
template <class T, class Source>
void shuffle(T* first, int n, Source& random) {
    if constexpr (std::is_same_v<Source, Rng>) {
        Rng local = random;
        for (int i = 0; i + 1 < n; ++i) {
            const int j = local.range(i, n);
            const T t = first[i];
            first[i] = first[j];
            first[j] = t;
        }
        random = local;
    } else {
        for (int i = 0; i + 1 < n; ++i) {
            const int j = random.range(i, n);
            const T t = first[i];
            first[i] = first[j];
            first[j] = t;
        }
    }
}

} // namespace Zandri::rules
