/*
 * Ranks each run through a cell as if the card lay there and tallies the points, without changing
 * the board.
 */
#include "game/rules/Scoring.h"

#include <stdexcept>
#include <string>

namespace Zandri::rules {

PlacementScore scorePlacement(const Board& board, int cell, Card card, bool combo) {
    if (!isCell(cell)) throw std::out_of_range("board cell " + std::to_string(cell));
    PlacementScore score;
    // Value-initialised entries would be 0, which is no Rank; fields without a run keep this
    // HighCard.
    score.byField.fill(Rank::HighCard);
    const CellRuns& runs = runsThrough(cell);
    for (std::uint8_t k = 0; k < runs.count; ++k) {
        const RunThrough& run = runs.through[k];
        const Rank rank = rankWith(board, run, card);
        score.byField[run.field] = rank;
        if (rank == Rank::HighCard) continue;
        score.sum += pointsOf(rank);
        ++score.lines;
    }
    score.points = turnPoints(score.sum, score.lines, combo);
    return score;
}

} // namespace Zandri::rules
