#pragma once
// The Teen Patti table's rules on plain card indices: the rank, total and
// tie-break key of every three-card hand looked up in a table of the 22,100
// hands, the evaluated card order, the showdown's cascade over a table of
// hands, and the deal's partial shuffle. No engine objects, no allocation: the
// component CardsManage presents these answers on its seats and panels.
//
// A card is its position in the full deck: 0..12 the diamonds 2 to ace,
// 13..25 the hearts, 26..38 the spades, 39..51 the clubs.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "game/teenpatti/Cards.h"

namespace TeenPatti {

using CardIndex = std::uint8_t;
using Hand = std::array<CardIndex, 3>;

inline constexpr int kDeckCards = 52;
inline constexpr int kHandCount = 22100; // 52 choose 3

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

// The packed entries of every hand, indexed by its positions a < b < c in
// colex order; see handEntry.
struct HandList {
    std::uint32_t entry[kHandCount];
};
extern const HandList kHandList;

namespace detail {
inline constexpr auto kChoose3 = [] {
    std::array<std::uint16_t, kDeckCards> t{};
    for (int c = 0; c < kDeckCards; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(c * (c - 1) * (c - 2) / 6);
    return t;
}();
inline constexpr auto kChoose2 = [] {
    std::array<std::uint16_t, kDeckCards> t{};
    for (int b = 0; b < kDeckCards; ++b) t[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(b * (b - 1) / 2);
    return t;
}();
// 2^64 mod span for every span a deal draws with.
inline constexpr auto kRejectBelow = [] {
    std::array<std::uint64_t, kDeckCards + 1> t{};
    for (std::uint64_t s = 1; s <= kDeckCards; ++s) t[s] = (0 - s) % s;
    return t;
}();
[[noreturn]] void drawSpanError(std::uint32_t span);

// The deal draws the positions of the full deck's forward pass six at a time:
// step i draws below 52 - i, and batch b holds steps 6b .. 6b + 5. For each
// batch and each length (a deal may end inside a batch): the product of its
// spans, at most 52^6 < 2^35, and 2^64 mod that product, below which a raw
// output is drawn again.
inline constexpr int kBatchSteps = 6;
inline constexpr int kBatches = (kDeckCards - 1 + kBatchSteps - 1) / kBatchSteps;
struct BatchBound {
    std::uint64_t product = 1;
    std::uint64_t rejectBelow = 0;
};
inline constexpr auto kBatchBounds = [] {
    std::array<std::array<BatchBound, kBatchSteps>, kBatches> t{};
    for (int b = 0; b < kBatches; ++b) {
        std::uint64_t product = 1;
        for (int len = 1; len <= kBatchSteps && b * kBatchSteps + len <= kDeckCards - 1; ++len) {
            product *= static_cast<std::uint64_t>(kDeckCards - (b * kBatchSteps + len - 1));
            t[static_cast<std::size_t>(b)][static_cast<std::size_t>(len - 1)] = BatchBound{product,
                                                                                           (0 - product) % product};
        }
    }
    return t;
}();
} // namespace detail

// The packed table entry of the hand made of three distinct deck positions
// (any order). Unpack with handValueOf.
inline std::uint32_t handEntry(CardIndex a, CardIndex b, CardIndex c) {
    // The three positions in order without a branch (dealt cards come in no
    // predictable order): as bits of one word, read from the lowest. Equal
    // positions are not a hand; they read as some other hand, never outside
    // the table.
    std::uint64_t bits = std::uint64_t{1} << (a & 63) | std::uint64_t{1} << (b & 63) | std::uint64_t{1} << (c & 63);
    const int first = std::countr_zero(bits);
    bits &= bits - 1;
    const int second = std::countr_zero(bits | std::uint64_t{1} << 62);
    bits &= bits - 1;
    const int third = std::countr_zero(bits | std::uint64_t{1} << 63);
    const std::size_t at = detail::kChoose3[static_cast<std::size_t>(std::min(third, kDeckCards - 1))] +
                           detail::kChoose2[static_cast<std::size_t>(std::min(second, kDeckCards - 1))] +
                           static_cast<std::size_t>(first);
    return kHandList.entry[std::min<std::size_t>(at, kHandCount - 1)];
}
HandValue handValueOf(std::uint32_t entry);

namespace detail {
// Per deck position (and, masked to six bits, any byte): the place of its
// value among two .. ace (0 .. 12) and its suit's number.
inline constexpr auto kValuePlace = [] {
    std::array<std::uint8_t, 64> t{};
    for (int i = 0; i < 64; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 13);
    return t;
}();
inline constexpr auto kSuitNumber = [] {
    std::array<std::uint8_t, 64> t{};
    for (int i = 0; i < 64; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(suitOfCard(i % kDeckCards));
    return t;
}();
inline constexpr int kValuePlaces = 13;
// The strength of three values by place, (a * 13 + b) * 13 + c, times two,
// plus one when the three cards share a suit. A pure sequence's total holds
// its suit: its entry is the strength without it, flagged in the top bit.
inline constexpr std::uint32_t kAddsSuit = 1u << 31;
struct StrengthList {
    std::uint32_t entry[kValuePlaces * kValuePlaces * kValuePlaces * 2];
};
extern const StrengthList kStrengthByValues;
} // namespace detail

// The strength of the hand of three distinct deck positions (any order), as
// strengthOf(handEntry(a, b, c)) gives it, from the cards' values and suits
// alone: no ordering of the cards, and a table a fifth the size of the hands'.
inline std::uint32_t handStrength(CardIndex a, CardIndex b, CardIndex c) {
    const std::size_t x = a & 63u, y = b & 63u, z = c & 63u;
    const unsigned suit = detail::kSuitNumber[x];
    const bool oneSuit = suit == detail::kSuitNumber[y] && suit == detail::kSuitNumber[z];
    const std::size_t at = ((detail::kValuePlace[x] * std::size_t{detail::kValuePlaces} + detail::kValuePlace[y]) *
                                detail::kValuePlaces +
                            detail::kValuePlace[z]) *
                               2 +
                           (oneSuit ? 1 : 0);
    const std::uint32_t e = detail::kStrengthByValues.entry[at];
    return (e & ~detail::kAddsSuit) + (e >> 31) * suit;
}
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

// The showdown over `count` contenders given in table order by their
// strengths. Writes the winners' positions (one, or several when tied, in
// table order) to `winners` and returns how many; no contender gives none.
inline std::size_t showdownWinners(const std::uint32_t* strengths, std::size_t count, std::uint16_t* winners) {
    if (count == 0) return 0;
    // The strongest hand has the best rank; a rank held once wins alone. A
    // shared colour or high card is decided card by card and every contender
    // level on all three values wins; any other shared rank goes by total and
    // the first in table order of the highest total wins alone.
    std::uint32_t best = strengths[0];
    for (std::size_t i = 1; i < count; ++i) best = strengths[i] > best ? strengths[i] : best;
    const auto rank = rankOfStrength(best);
    const bool all = rank == UserSpecificarion::Color || rank == UserSpecificarion::HighCard;
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Written always, kept only where it wins: no branch on the cards.
        winners[found] = static_cast<std::uint16_t>(i);
        found += strengths[i] == best && (all || found == 0);
    }
    return found;
}
// The cascade's final group of contenders: writes their positions, in the
// order the cascade leaves them, to `order` (room for `count`) and returns how
// many. The winners are the group's first entries.
std::size_t showdownGroup(const std::uint32_t* strengths, std::size_t count, std::uint16_t* order);

// A uniform integer in [0, span) from the generator's raw output (next(), as
// engine::Random gives it), without a
// division: multiply-shift with rejection of the few biased draws. Throws
// std::invalid_argument unless span is 1 to 52; a span of 1 draws nothing.
template <class Generator>
std::uint32_t drawBelow(Generator& random, std::uint32_t span) {
    if (span == 0 || span > kDeckCards) detail::drawSpanError(span);
    if (span == 1) return 0;
    for (;;) {
        // The 70-bit product of the 64-bit draw and the span, in two halves.
        const std::uint64_t r = random.next();
        const std::uint64_t lowPart = (r & 0xffffffffu) * span;
        const std::uint64_t highPart = (r >> 32) * span + (lowPart >> 32);
        const std::uint64_t lowWord = highPart << 32 | (lowPart & 0xffffffffu);
        if (lowWord >= detail::kRejectBelow[span]) return static_cast<std::uint32_t>(highPart >> 32);
    }
}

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

// The forward pass of the full shuffle of a 52-card deck over its first
// `count` positions, as shuffleFront, with the bounded draws of up to six
// steps taken from one raw output of the generator (next(), as engine::Random
// gives it). The raw output r times the product P of the batch's spans is, in
// its high word, a number below P whose mixed-radix digits are the draws:
// multiplying by each span in turn peels one digit off the high word and
// leaves the rest in the low one. The low word left at the end is r * P mod
// 2^64; below 2^64 mod P (a chance under 2^-29) the batch is drawn again, so
// every combination of draws is exactly equally likely. No division.
template <class Generator>
void dealFront(CardIndex* deck, int count, Generator& random) {
    __extension__ using Wide = unsigned __int128;
    const int steps = std::clamp(count, 0, kDeckCards - 1);
    for (int start = 0; start < steps; start += detail::kBatchSteps) {
        const int len = std::min(detail::kBatchSteps, steps - start);
        const detail::BatchBound& bound = detail::kBatchBounds[static_cast<std::size_t>(start / detail::kBatchSteps)]
                                                              [static_cast<std::size_t>(len - 1)];
        std::array<std::uint32_t, detail::kBatchSteps> draws{};
        for (;;) {
            std::uint64_t rest = random.next();
            for (int k = 0; k < len; ++k) {
                const Wide product = static_cast<Wide>(rest) * static_cast<std::uint64_t>(kDeckCards - start - k);
                draws[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(product >> 64);
                rest = static_cast<std::uint64_t>(product);
            }
            if (rest >= bound.rejectBelow) break;
        }
        for (int k = 0; k < len; ++k)
            std::swap(deck[start + k], deck[start + k + static_cast<int>(draws[static_cast<std::size_t>(k)])]);
    }
}

} // namespace TeenPatti
