#pragma once
// The rank of a line of three cards and its points.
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

// The rank of three cards, in any order. A missing card (value 0) gives HighCard.
constexpr Rank rankOf(Card x, Card y, Card z) {
    if (x.empty() || y.empty() || z.empty()) return Rank::HighCard;
    int a = x.value, b = y.value, c = z.value;
    if (a == b && b == c) return Rank::Trail;
    if (a < b) { const int t = a; a = b; b = t; }
    if (b < c) { const int t = b; b = c; c = t; }
    if (a < b) { const int t = a; a = b; b = t; }
    const bool sameSuit = x.suit == y.suit && y.suit == z.suit;
    const bool sequence = inSequence(a, b, c);
    if (sequence && sameSuit) return Rank::PureSequence;
    if (sequence) return Rank::Sequence;
    if (sameSuit) return Rank::Color;
    if (a == b || b == c) return Rank::Pair;
    return Rank::HighCard;
}

} // namespace Zandri::rules
