#pragma once
// The Teen Patti table's rules on plain card indices: the rank, total and
// tie-break key of every three-card hand looked up in a table of the 22,100
// hands, the evaluated card order, the showdown's cascade over a table of
// hands, and the deal's partial shuffle. No engine objects, no allocation: the
// component CardsManage presents these answers on its seats and panels.
//
// A card is its position in the full deck: 0..12 the diamonds 2 to ace,
// 13..25 the hearts, 26..38 the spades, 39..51 the clubs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "game/teenpatti/Cards.h"

namespace engine {
class Random;
}

namespace TeenPatti {

using CardIndex = std::uint8_t;
using Hand = std::array<CardIndex, 3>;

inline constexpr int kDeckCards = 52;
inline constexpr int kHandCount = 22100;  // 52 choose 3

// Rank value (2..13, ace 35) and suit of a deck position.
constexpr int valueOfCard(int index) {
    constexpr int values[13] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 35};
    return values[index % 13];
}
constexpr CardType suitOfCard(int index) {
    constexpr CardType suits[4] = {CardType::Diamond, CardType::Heart, CardType::Spades, CardType::Club};
    return suits[index / 13];
}

// The evaluation of one hand. `strength` orders hands within the showdown:
// the rank first, then for colours and high cards the three values from the
// highest (compared card by card), for every other rank the total.
struct HandValue {
    UserSpecificarion rank = static_cast<UserSpecificarion>(0);
    int total = 0;
    // The suit number of the highest card for sequences; 0 otherwise.
    int colorTotal = 0;
    std::uint32_t strength = 0;
};

// The rules applied directly to three values and suits in any order (the
// table is built with this; records that are no deck card use it too).
HandValue evaluateRule(const std::array<int, 3>& values, const std::array<CardType, 3>& suits);

// The packed table entry of the hand made of three distinct deck positions
// (any order). Unpack with handValueOf.
std::uint32_t handEntry(CardIndex a, CardIndex b, CardIndex c);
HandValue handValueOf(std::uint32_t entry);
inline HandValue evaluateHand(const Hand& hand) { return handValueOf(handEntry(hand[0], hand[1], hand[2])); }
// The strength part of an entry alone (cheap).
constexpr std::uint32_t strengthOf(std::uint32_t entry) { return entry >> 10; }
constexpr UserSpecificarion rankOfStrength(std::uint32_t strength) {
    return static_cast<UserSpecificarion>(strength >> 18);
}

// The order in which the evaluation leaves a dealt hand, as positions of the
// dealt cards (0, 1, 2): highest value first, equal values in dealt order; a
// trail keeps the dealt order. `values` are the dealt cards' values.
std::array<std::uint8_t, 3> evaluatedOrder(const std::array<int, 3>& values);

// The outcome of a showdown over `count` contenders given in table order.
// `order` lists contender positions: its first `groupSize` entries are the
// final group of contenders, in the order the cascade leaves them, and its
// first `winners` entries are the winners (one, or several when tied).
struct ShowdownOutcome {
    std::size_t groupSize = 0;
    std::size_t winners = 0;
};
// `strengths[i]` is contender i's strength; `order` has room for `count`
// entries. No contender gives no winner.
ShowdownOutcome showdown(const std::uint32_t* strengths, std::size_t count, std::uint16_t* order);

// A uniform integer in [0, span) from the generator's raw output, without a
// division: multiply-shift with rejection of the few biased draws. Throws
// std::invalid_argument unless span is 1 to 52; a span of 1 draws nothing.
std::uint32_t drawBelow(engine::Random& random, std::uint32_t span);

// The forward Fisher-Yates pass of the full shuffle, stopped after the first
// `count` positions: those positions receive exactly the cards the full pass
// gives with the same draws, and the rest of the deck is left as it is.
// `drawBelow(span)` yields a draw in [0, span).
template <class Draw>
void shuffleFront(CardIndex* deck, int size, int count, Draw&& drawBelow) {
    const int steps = count < size - 1 ? count : size - 1;
    for (int i = 0; i < steps; ++i) {
        const int j = i + static_cast<int>(drawBelow(static_cast<std::uint32_t>(size - i)));
        std::swap(deck[i], deck[j]);
    }
}

} // namespace TeenPatti
