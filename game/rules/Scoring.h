#pragma once
// Points of a placement: the runs through the cell that the card completes,
// ranked and added up, times their number in combo mode when two or more score.
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/rules/Board.h"
#include "game/rules/Rank.h"

namespace Zandri::rules {

struct PlacementScore {
    int points = 0; // the turn's points, combo rule applied
    int sum = 0;    // the plain sum of the scoring lines' points
    int lines = 0;  // how many lines scored (rank above HighCard)
    // Rank of each of the cell's twelve line fields (HighCard where the line
    // is missing, incomplete or ranks nothing).
    std::array<Rank, kLinesPerCell> byField{};
};

// The combo rule: the sum times the number of scoring lines when combo mode is
// on and two or more lines scored, otherwise the sum.
constexpr int turnPoints(int sum, int lines, bool combo) { return (combo && lines >= 2) ? sum * lines : sum; }

// The rank of the run through `cell` with its two partners, `card` on the cell.
constexpr Rank rankWith(const Board& board, const RunThrough& run, Card card) {
    return rankOf(card, board.at(run.other1), board.at(run.other2));
}

// What laying `card` on `cell` scores, whatever the cell holds now. Throws
// std::out_of_range for a cell outside the board.
PlacementScore scorePlacement(const Board& board, int cell, Card card, bool combo);

namespace detail {

// A card's value as a line code: 0 .. 12 for the deck's two .. ace,
// kNoCardCode for no card (value 0: a free or unranked cell), kOddCode for a
// value no deck card has (the match scene may hand the core cards of its own
// numbering; those go through the rank rules directly).
inline constexpr int kNoCardCode = 13;
inline constexpr int kOddCode = 14;
inline constexpr int kLineCodes = 15;
inline constexpr std::array<std::uint8_t, 256> kLineCode = [] {
    std::array<std::uint8_t, 256> codes{};
    for (int v = 0; v < 256; ++v)
        codes[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v == 0              ? kNoCardCode
                                                                       : v >= 2 && v <= 13 ? v - 2
                                                                       : v == kAce         ? 12
                                                                                           : kOddCode);
    return codes;
}();

// What a line adds to a placement's tally: its points in the low bits and,
// when it scores, one from kLineCount up. Twelve lines of a hundred points
// stay below kLineCount, so tallies of a cell's lines add up without mixing.
using Tally = std::uint16_t;
inline constexpr int kLineShift = 11;
inline constexpr Tally kLineCount = Tally{1} << kLineShift;
static_assert(kLinesPerCell * 100 < kLineCount && (kLinesPerCell << kLineShift) <= 0xFFFF);

constexpr Tally tallyOf(int points) { return static_cast<Tally>(points + (points != 0 ? kLineCount : 0)); }

// Index of the line with value codes a, b, c in kLineTally; `oneSuit` when
// all three cards share a suit.
constexpr std::size_t lineIndex(int a, int b, int c, bool oneSuit) {
    return static_cast<std::size_t>(((a * kLineCodes + b) * kLineCodes + c) * 2 + (oneSuit ? 1 : 0));
}

// The tally of every line by its cards' value codes: the rank table applied
// once to every three deck values, all of one suit or not. A line with no card
// on one of its cells adds nothing, and neither do the entries of kOddCode
// (never read: such lines are ranked directly).
inline constexpr std::array<Tally, kLineCodes* kLineCodes* kLineCodes* 2> kLineTally = [] {
    std::array<Tally, kLineCodes * kLineCodes * kLineCodes * 2> table{};
    for (int a = 0; a < 13; ++a)
        for (int b = 0; b < 13; ++b)
            for (int c = 0; c < 13; ++c)
                for (int same = 0; same < 2; ++same) {
                    const Card x = makeCard(kRankValues[static_cast<std::size_t>(a)], Suit::Spades);
                    const Card y = makeCard(kRankValues[static_cast<std::size_t>(b)],
                                            same ? Suit::Spades : Suit::Heart);
                    const Card z = makeCard(kRankValues[static_cast<std::size_t>(c)], Suit::Spades);
                    table[lineIndex(a, b, c, same != 0)] = tallyOf(pointsOf(rankOf(x, y, z)));
                }
    return table;
}();

} // namespace detail

// The plain sum of the lines `card` would complete on `cell` and how many of
// them score, before the combo rule; `cell` must be on the board.
struct LineSum {
    int sum = 0;
    int lines = 0;
};
// Lines with a free or unranked cell are passed over, so the loop is short on
// a sparse board (the Hard level calls it for every unseen card on every free
// cell); the Normal search tallies its open runs through kLineTally instead.
inline LineSum lineSum(const Board& board, int cell, Card card) {
    const CellRuns& runs = runsThrough(cell);
    LineSum total;
    for (std::uint8_t k = 0; k < runs.count; ++k) {
        const RunThrough& run = runs.through[k];
        const Card& a = board.at(run.other1);
        const Card& b = board.at(run.other2);
        if (a.empty() || b.empty()) continue;
        const int p = pointsOf(rankOf(card, a, b));
        if (p == 0) continue;
        total.sum += p;
        ++total.lines;
    }
    return total;
}

inline int placementPoints(const Board& board, int cell, Card card, bool combo) {
    const LineSum s = lineSum(board, cell, card);
    return turnPoints(s.sum, s.lines, combo);
}

} // namespace Zandri::rules
