#pragma once
// The Normal search in its earlier, plainer form: each of the 120 runs
// checked in turn for one free cell, then every hand card ranked against the
// open runs cell by cell. Kept for the tests as the form the faster search
// must agree with, choice for choice and candidate for candidate.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"

namespace rulestest {

using namespace Zandri::rules;

namespace reference {

// The deck's rank values two..ace as 0..12; -1 for any other value (the
// match scene may hand the core cards of its own numbering).
constexpr int kValueSlots = 13;
constexpr int slotOf(int value) {
    if (value >= 2 && value <= 13) return value - 2;
    return value == kAce ? 12 : -1;
}

// The points of three deck values, by slot, with all suits equal (odd index)
// or not (even index): the rank table applied once to every combination.
inline constexpr std::array<std::uint8_t, kValueSlots* kValueSlots* kValueSlots* 2> kLinePoints = [] {
    std::array<std::uint8_t, kValueSlots * kValueSlots * kValueSlots * 2> table{};
    for (int a = 0; a < kValueSlots; ++a)
        for (int b = 0; b < kValueSlots; ++b)
            for (int c = 0; c < kValueSlots; ++c)
                for (int same = 0; same < 2; ++same) {
                    const Card x = makeCard(kRankValues[static_cast<std::size_t>(a)], Suit::Spades);
                    const Card y = makeCard(kRankValues[static_cast<std::size_t>(b)],
                                            same ? Suit::Spades : Suit::Heart);
                    const Card z = makeCard(kRankValues[static_cast<std::size_t>(c)], Suit::Spades);
                    table[static_cast<std::size_t>(((a * kValueSlots + b) * kValueSlots + c) * 2 + same)] =
                        static_cast<std::uint8_t>(pointsOf(rankOf(x, y, z)));
                }
    return table;
}();

// The three cells of each of the 120 runs as a bit mask of the board.
constexpr std::array<std::uint64_t, kRuns> kRunMasks = [] {
    std::array<std::uint64_t, kRuns> masks{};
    for (int r = 0; r < kRuns; ++r)
        for (std::uint8_t cell : runs()[static_cast<std::size_t>(r)])
            masks[static_cast<std::size_t>(r)] |= 1ull << cell;
    return masks;
}();

// A run that a card on its one free cell completes, ready for each hand card:
// `key` indexes kLinePoints once the card's slot is added, or is -1 when a
// card on the run has a value outside the deck's.
struct OpenRun {
    std::int16_t key;
    bool sameSuit;              // the two cards on the run share a suit
    Suit suit;                  // theirs, when they do
    std::uint8_t first, second; // the cells of the two cards
};

// Kept without initialising the whole array: only the first `count` entries
// are ever read.
struct Found {
    int cell;
    int points;
    int handIndex;
};

inline std::optional<Move> referenceSearchNormal(const Board& board, const Hand& hand, bool combo, RandomSource& random,
                                                 Candidates* sorted = nullptr) {
    if (sorted) sorted->count = 0;

    // Free cells, and the runs that a card on one of them completes: runs
    // with one free cell and two cards that rank (a taken cell may hold a card
    // that ranks nothing).
    std::uint64_t free = 0, ranked = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const Card& c = board.at(cell);
        free |= static_cast<std::uint64_t>(c == Card{}) << cell;
        ranked |= static_cast<std::uint64_t>(c.value != 0) << cell;
    }
    std::array<std::uint8_t, kCells> perCell{};
    std::array<std::array<OpenRun, kLinesPerCell>, kCells> open;
    std::uint64_t openMask = 0;
    for (int r = 0; r < kRuns; ++r) {
        const std::uint64_t mask = kRunMasks[static_cast<std::size_t>(r)];
        const std::uint64_t f = mask & free;
        // One free cell, and cards that rank on the two others.
        if (f == 0 || (f & (f - 1)) != 0 || ((mask ^ f) & ~ranked) != 0) continue;
        const int cell = std::countr_zero(f);
        const std::uint64_t two = mask ^ f;
        const int first = std::countr_zero(two), second = 63 - std::countl_zero(two);
        const Card& a = board.at(first);
        const Card& b = board.at(second);
        const int sa = slotOf(a.value), sb = slotOf(b.value);
        openMask |= 1ull << cell;
        OpenRun& o = open[static_cast<std::size_t>(cell)][perCell[static_cast<std::size_t>(cell)]++];
        o.key = (sa < 0 || sb < 0) ? std::int16_t{-1}
                                   : static_cast<std::int16_t>((sa * kValueSlots + sb) * kValueSlots);
        o.sameSuit = a.suit == b.suit;
        o.suit = a.suit;
        o.first = static_cast<std::uint8_t>(first);
        o.second = static_cast<std::uint8_t>(second);
    }

    std::array<Found, kMaxHand * kCells> found;
    int foundCount = 0;
    int best = 0, bestCount = 0, bestAt = -1;
    for (int i = 0; i < hand.size(); ++i) {
        const Card card = hand[i];
        if (card.empty()) continue;
        const int slot = slotOf(card.value);
        for (std::uint64_t cells = openMask; cells != 0; cells &= cells - 1) {
            const int cell = std::countr_zero(cells);
            int sum = 0, lines = 0;
            for (int r = 0; r < perCell[static_cast<std::size_t>(cell)]; ++r) {
                const OpenRun& o = open[static_cast<std::size_t>(cell)][static_cast<std::size_t>(r)];
                const int p = (o.key >= 0 && slot >= 0)
                                  ? kLinePoints[static_cast<std::size_t>((o.key + slot) * 2 +
                                                                         (o.sameSuit && card.suit == o.suit ? 1 : 0))]
                                  : pointsOf(rankOf(card, board.at(o.first), board.at(o.second)));
                sum += p;
                lines += p != 0 ? 1 : 0;
            }
            const int points = turnPoints(sum, lines, combo);
            if (points < 1) continue;
            if (points > best) {
                best = points;
                bestCount = 1;
                bestAt = foundCount;
            } else if (points == best) {
                ++bestCount;
            }
            found[static_cast<std::size_t>(foundCount++)] = Found{cell, points, i};
        }
    }

    if (hand.empty() || free == 0) return std::nullopt;
    if (foundCount == 0) {
        const int card = random.range(0, hand.size());
        // The n-th free cell in board order.
        std::uint64_t cells = free;
        for (int n = random.range(0, std::popcount(free)); n > 0; --n) cells &= cells - 1;
        return Move{card, std::countr_zero(cells)};
    }
    // A single best candidate is first after any sort; ties are settled by the
    // sort itself, so the choice stays the one the match has always made.
    if (sorted == nullptr && bestCount == 1) {
        const Found& c = found[static_cast<std::size_t>(bestAt)];
        return Move{c.handIndex, c.cell};
    }
    std::sort(found.begin(), found.begin() + foundCount,
              [](const Found& a, const Found& b) { return a.points > b.points; });
    if (sorted) {
        for (int k = 0; k < foundCount; ++k) {
            const Found& c = found[static_cast<std::size_t>(k)];
            sorted->items[static_cast<std::size_t>(k)] = Candidate{c.cell, c.points, c.handIndex};
        }
        sorted->count = foundCount;
    }
    return Move{found[0].handIndex, found[0].cell};
}

} // namespace reference

using reference::referenceSearchNormal;

} // namespace rulestest
