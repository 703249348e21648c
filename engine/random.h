#pragma once
// The engine's shared uniform random generator. It is xoshiro256** seeded
// through splitmix64, with our own range mapping, so one seed gives the same
// sequence on every platform and standard library (fixed-seed matches rely on it).
#include <array>
#include <bit>
#include <cstdint>

namespace engine {

class Random {
public:
    Random();
    explicit Random(std::uint64_t seed);

    void seed(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when
    // maxExclusive <= minInclusive. Unbiased (rejection, no plain modulo).
    int range(int minInclusive, int maxExclusive);
    // Uniform float between the bounds, both included; the bounds may come in either order.
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    float value();

    // Raw 64-bit output, the source of everything above. Inline: deals and
    // shuffles draw it in tight loops.
    std::uint64_t next() {
        const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }

private:
    std::array<std::uint64_t, 4> state_{};
};

} // namespace engine
