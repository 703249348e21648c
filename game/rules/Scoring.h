#pragma once
// Points of a placement: the runs through the cell that the card completes,
// ranked and added up, times their number in combo mode when two or more score.
#include <array>

#include "game/rules/Board.h"
#include "game/rules/Rank.h"

namespace Zandri::rules {

struct PlacementScore {
    int points = 0;      // the turn's points, combo rule applied
    int sum = 0;         // the plain sum of the scoring lines' points
    int lines = 0;       // how many lines scored (rank above HighCard)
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

// The same, points only; the hot path of the computer's search. `cell` must be
// on the board.
// The plain sum of the lines `card` would complete on `cell` and how many of
// them score, before the combo rule; `cell` must be on the board.
struct LineSum {
    int sum = 0;
    int lines = 0;
};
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
