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
#include <type_traits>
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
inline constexpr int kValuePlaces = 13;
// The strength of three values by place, (a * 13 + b) * 13 + c, times two,
// plus one when the three cards share a suit. A pure sequence's total holds
// its suit: its entry is the strength without it (below bit 29) and, in bits
// 29 to 31, the mask that keeps the suit's number from the hand's code.
inline constexpr int kSuitMaskShift = 29;
inline constexpr std::uint32_t kAddsSuit = 7u << kSuitMaskShift;
struct StrengthList {
    std::uint32_t entry[kValuePlaces * kValuePlaces * kValuePlaces * 2];
};
extern const StrengthList kStrengthByValues;
// Per byte (a deck position, or any other byte, read as the deck position it
// is modulo 52) and place in the hand, what the card adds to the hand's code:
// its value's place among two .. ace (0 .. 12) weighted for its place in the
// index above, from bit 11; its suit as a two-bit count (bits 2s and 2s + 1,
// s from 0 for spades), so that the three cards' sum holds a 3 in a suit's
// count exactly when they share it; and, for the first card only, its suit's
// number in bits 8 to 10.
inline constexpr int kCodeShift = 11;
inline constexpr auto kCardCode = [] {
    std::array<std::array<std::uint32_t, 256>, 3> t{};
    constexpr int weight[3] = {kValuePlaces * kValuePlaces * 2, kValuePlaces * 2, 2};
    for (std::size_t place = 0; place < 3; ++place)
        for (int i = 0; i < 256; ++i) {
            const int card = i % kDeckCards;
            const auto suit = static_cast<std::uint32_t>(suitOfCard(card));
            const std::uint32_t count = suit - static_cast<std::uint32_t>(CardType::Spades);
            t[place][static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(card % kValuePlaces * weight[place])
                                                        << kCodeShift |
                                                    1u << (2 * count) | (place == 0 ? suit << 8 : 0u);
        }
    return t;
}();
// By the low byte of a hand's code: 1 where a suit's count is 3.
inline constexpr auto kOneSuit = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned counts = 0; counts < 256; ++counts) t[counts] = (counts & counts >> 1 & 0x55u) != 0 ? 1 : 0;
    return t;
}();
} // namespace detail

// The strength of the hand of three distinct deck positions (any order), as
// strengthOf(handEntry(a, b, c)) gives it, from the cards' values and suits
// alone: no ordering of the cards, and a table a fifth the size of the hands'.
inline std::uint32_t handStrength(CardIndex a, CardIndex b, CardIndex c) {
    const std::uint32_t code = detail::kCardCode[0][a] + detail::kCardCode[1][b] + detail::kCardCode[2][c];
    const std::uint32_t e =
        detail::kStrengthByValues.entry[(code >> detail::kCodeShift) + detail::kOneSuit[code & 0xffu]];
    return (e & ~detail::kAddsSuit) + (code >> 8 & e >> detail::kSuitMaskShift);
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
    if (count > 64) {
        std::size_t found = 0;
        for (std::size_t i = 0; i < count; ++i) {
            winners[found] = static_cast<std::uint16_t>(i);
            found += strengths[i] == best && (all || found == 0);
        }
        return found;
    }
    // The contenders level with the best, as bits in table order (compared
    // side by side), and of them all or the first: no branch on the cards.
    std::uint64_t level = 0;
    for (std::size_t i = 0; i < count; ++i) level |= std::uint64_t{strengths[i] == best} << i;
    const std::uint64_t kept = all ? level : level & (0 - level);
    // Mostly one winner; level ones are rare enough for a branch.
    winners[0] = static_cast<std::uint16_t>(std::countr_zero(kept));
    if ((kept & (kept - 1)) == 0) return 1;
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        winners[found] = static_cast<std::uint16_t>(i);
        found += kept >> i & 1;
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

namespace detail {
template <class Generator>
[[gnu::always_inline]] inline void dealFrontFrom(CardIndex* deck, int count, Generator& random) {
    __extension__ using Wide = unsigned __int128;
    const int steps = std::clamp(count, 0, kDeckCards - 1);
    // The position each step exchanges with.
    std::array<std::uint8_t, kDeckCards - 1> with{};
    for (int start = 0; start < steps; start += kBatchSteps) {
        const auto batch = static_cast<std::size_t>(start / kBatchSteps);
        const int len = std::min(kBatchSteps, steps - start);
        const BatchBound& bound = kBatchBounds[batch][static_cast<std::size_t>(len - 1)];
        for (;;) {
            const std::uint64_t raw = random.next();
            std::uint64_t high = 0; // H_0
            for (int k = 0; k < len; ++k) {
                const auto next = static_cast<std::uint64_t>(
                    static_cast<Wide>(raw) * kBatchBounds[batch][static_cast<std::size_t>(k)].product >> 64);
                const auto span = static_cast<std::uint64_t>(kDeckCards - start - k);
                with[static_cast<std::size_t>(start + k)] = static_cast<std::uint8_t>(
                    start + k + static_cast<int>(next - span * high));
                high = next;
            }
            if (raw * bound.product >= bound.rejectBelow) break;
        }
    }
    for (int i = 0; i < steps; ++i) {
        const std::size_t j = with[static_cast<std::size_t>(i)];
        const CardIndex card = deck[j];
        deck[j] = deck[i];
        deck[i] = card;
    }
}
} // namespace detail

// The forward pass of the full shuffle of a 52-card deck over its first
// `count` positions, as shuffleFront, with the bounded draws of up to six
// steps taken from one raw output of the generator (next(), as engine::Random
// gives it). The raw output r times the product P of the batch's spans is, in
// its high word, a number below P whose mixed-radix digits are the draws. The
// digits come out of the high words H_k of r times the products P_k of the
// batch's first k spans: H_k+1 = H_k s_k + d_k, so d_k = H_k+1 - s_k H_k, and
// every H_k is a multiplication of its own (none waits for another). The low
// word of r * P is the part of the number the digits leave; below 2^64 mod P
// (a chance under 2^-29) the batch is drawn again, so every combination of
// draws is exactly equally likely. No division.
//
// Every batch is drawn before the first exchange, with the generator's state
// held in a local copy where it is a plain value: the deck's byte stores may
// alias anything, so the state would otherwise go through memory at each draw.
// Inlined into the caller's loop, where the deck is the caller's own array.
template <class Generator>
[[gnu::always_inline]] inline void dealFront(CardIndex* deck, int count, Generator& random) {
    if constexpr (std::is_trivially_copyable_v<Generator> && std::is_copy_assignable_v<Generator>) {
        Generator local = random;
        detail::dealFrontFrom(deck, count, local);
        random = local;
    } else {
        detail::dealFrontFrom(deck, count, random);
    }
}

} // namespace TeenPatti
