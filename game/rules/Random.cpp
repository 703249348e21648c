/*
 * Spreads one seed over the generator's four state words; the seed advances with each call, so the
 * four words differ.
 */
#include "game/rules/Random.h"

namespace Zandri::rules {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Rng::reseed(std::uint64_t seed) {
    for (auto& word : state_) word = splitmix64(seed);
}

} // namespace Zandri::rules
