#pragma once
// The engine's shared uniform random generator. It is xoshiro256** seeded
// through splitmix64, with our own range mapping, so one seed gives the same
// sequence on every platform and standard library (fixed-seed matches rely on it).
#include <array>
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

    // Raw 64-bit output, the source of everything above.
    std::uint64_t next();

private:
    std::array<std::uint64_t, 4> state_{};
};

} // namespace engine
