// Easy: scores now and then, never on purpose the most.
//
// Each turn it draws a number from 0 to 2. On a 0, and when some card of its
// hand scores somewhere, it plays one of the scoring placements picked at
// random, whatever its points (a pair as likely as a trail). Otherwise it lays
// a random card of its hand on a random empty cell, which may score by chance.
#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"

namespace Zandri::rules {

namespace {
// One turn in this many Easy looks for a scoring placement.
constexpr int kEasyScoringOdds = 2;
} // namespace

std::optional<Move> chooseEasy(const SeatView& view, RandomSource& random) {
    const Board& board = view.board;
    const Hand& hand = view.hand;
    std::array<std::uint8_t, kCells> empties{};
    int emptyCount = 0;
    for (int cell = 0; cell < kCells; ++cell)
        if (board.isEmpty(cell)) empties[static_cast<std::size_t>(emptyCount++)] = static_cast<std::uint8_t>(cell);
    if (hand.empty() || emptyCount == 0) return std::nullopt;

    if (random.range(0, kEasyScoringOdds) == 0) {
        Candidates scoring;
        for (int i = 0; i < hand.size(); ++i) {
            if (hand[i].empty()) continue;
            for (int e = 0; e < emptyCount; ++e) {
                const int cell = empties[static_cast<std::size_t>(e)];
                const int points = placementPoints(board, cell, hand[i], view.rules.combo);
                if (points > 0) scoring.items[static_cast<std::size_t>(scoring.count++)] = Candidate{cell, points, i};
            }
        }
        if (scoring.count > 0) {
            const Candidate& c = scoring.items[static_cast<std::size_t>(random.range(0, scoring.count))];
            return Move{c.handIndex, c.cell};
        }
    }
    const int card = random.range(0, hand.size());
    const int cell = empties[static_cast<std::size_t>(random.range(0, emptyCount))];
    return Move{card, cell};
}

} // namespace Zandri::rules
