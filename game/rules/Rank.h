#pragma once
// The rank of a line of three cards and its points.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/rules/Card.h"

namespace Zandri::rules {

// Same numbers as the match's UserSpecificarion. HighCard also stands for a
// line that is incomplete or does not exist.
enum class Rank : std::uint8_t { HighCard = 1, Pair = 2, Color = 3, Sequence = 4, PureSequence = 5, Trail = 6 };

// Trail 100, PureSequence 60, Sequence 40, Color 20, Pair 10, HighCard 0.
constexpr int pointsOf(Rank rank) {
    switch (rank) {
    case Rank::Trail: return 100;
    case Rank::PureSequence: return 60;
    case Rank::Sequence: return 40;
    case Rank::Color: return 20;
    case Rank::Pair: return 10;
    case Rank::HighCard: return 0;
    }
    return 0;
}

// "Trail", "PureSequence", "Sequence", "Color", "Pair", "HighCard".
std::string_view rankName(Rank rank);

// Values sorted highest first (a >= b >= c). The ace (35) is in sequence only
// as ace-two-three or ace-king-queen; king-ace-two is not a sequence.
constexpr bool inSequence(int a, int b, int c) {
    if (a == kAce) return (b == 3 && c == 2) || (b == 13 && c == 12);
    return a == b + 1 && b == c + 1;
}

// The rank of three cards given by value and suit number, in any order. The
// match's own card records go through here, whatever numbers they carry.
constexpr Rank rankOfValues(int a, int suitA, int b, int suitB, int c, int suitC) {
    if (a == b && b == c) return Rank::Trail;
    if (a < b) {
        const int t = a;
        a = b;
        b = t;
    }
    if (b < c) {
        const int t = b;
        b = c;
        c = t;
    }
    if (a < b) {
        const int t = a;
        a = b;
        b = t;
    }
    const bool sameSuit = suitA == suitB && suitB == suitC;
    const bool sequence = inSequence(a, b, c);
    if (sequence && sameSuit) return Rank::PureSequence;
    if (sequence) return Rank::Sequence;
    if (sameSuit) return Rank::Color;
    if (a == b || b == c) return Rank::Pair;
    return Rank::HighCard;
}

namespace detail {

// Position of a rank value among 2..13 and the ace (0..12); 13 for any other.
constexpr std::array<std::uint8_t, 256> buildValueCodes() {
    std::array<std::uint8_t, 256> codes{};
    for (int v = 0; v < 256; ++v)
        codes[static_cast<std::size_t>(v)] = v >= 2 && v <= 13 ? static_cast<std::uint8_t>(v - 2) : v == kAce ? 12 : 13;
    return codes;
}
inline constexpr std::array<std::uint8_t, 256> kValueCodes = buildValueCodes();

// The rank of three values of different suits, by value code.
constexpr std::array<Rank, 13 * 13 * 13> buildValueRanks() {
    std::array<Rank, 13 * 13 * 13> ranks{};
    for (int a = 0; a < 13; ++a)
        for (int b = 0; b < 13; ++b)
            for (int c = 0; c < 13; ++c)
                ranks[static_cast<std::size_t>((a * 13 + b) * 13 + c)] = rankOfValues(
                    kRankValues[static_cast<std::size_t>(a)], 1, kRankValues[static_cast<std::size_t>(b)], 2,
                    kRankValues[static_cast<std::size_t>(c)], 3);
    return ranks;
}
inline constexpr std::array<Rank, 13 * 13 * 13> kValueRanks = buildValueRanks();

} // namespace detail

// The rank of three cards, in any order. A missing card (value 0) gives HighCard.
constexpr Rank rankOf(Card x, Card y, Card z) {
    if (x.empty() || y.empty() || z.empty()) return Rank::HighCard;
    const int a = detail::kValueCodes[x.value], b = detail::kValueCodes[y.value], c = detail::kValueCodes[z.value];
    if ((a | b | c) > 12) // a value no card of the deck has
        return rankOfValues(x.value, static_cast<int>(x.suit), y.value, static_cast<int>(y.suit), z.value,
                            static_cast<int>(z.suit));
    const Rank byValue = detail::kValueRanks[static_cast<std::size_t>((a * 13 + b) * 13 + c)];
    if (x.suit != y.suit || y.suit != z.suit) return byValue;
    // One suit: a sequence is pure, and anything short of a trail a colour.
    if (byValue == Rank::Trail) return Rank::Trail;
    return byValue == Rank::Sequence ? Rank::PureSequence : Rank::Color;
}

} // namespace Zandri::rules
