// Normal: the one-move greedy search.
#include <algorithm>

#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"

namespace Zandri::rules {

std::optional<Move> searchNormal(const Board& board, const Hand& hand, bool combo, RandomSource& random,
                                 Candidates* sorted) {
    Candidates local;
    Candidates& found = sorted ? *sorted : local;
    found.count = 0;

    // The runs through each empty cell whose two other cells hold cards; only
    // those can score, whatever the card.
    struct Open {
        std::uint8_t cell;
        std::uint8_t count;
        std::array<RunThrough, kLinesPerCell> runs;
    };
    std::array<Open, kCells> open;
    int openCount = 0;
    std::array<std::uint8_t, kCells> empties{};
    int emptyCount = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (!board.isEmpty(cell)) continue;
        empties[static_cast<std::size_t>(emptyCount++)] = static_cast<std::uint8_t>(cell);
        const CellRuns& runs = runsThrough(cell);
        Open o;
        o.cell = static_cast<std::uint8_t>(cell);
        o.count = 0;
        for (std::uint8_t k = 0; k < runs.count; ++k) {
            const RunThrough& run = runs.through[k];
            if (!board.isEmpty(run.other1) && !board.isEmpty(run.other2)) o.runs[o.count++] = run;
        }
        if (o.count > 0) open[static_cast<std::size_t>(openCount++)] = o;
    }

    int best = 0, bestCount = 0, bestAt = -1;
    for (int i = 0; i < hand.size(); ++i) {
        const Card card = hand[i];
        if (card.empty()) continue;
        for (int k = 0; k < openCount; ++k) {
            const Open& o = open[static_cast<std::size_t>(k)];
            int sum = 0, lines = 0;
            for (std::uint8_t r = 0; r < o.count; ++r) {
                const int p = pointsOf(rankWith(board, o.runs[r], card));
                if (p == 0) continue;
                sum += p;
                ++lines;
            }
            const int points = turnPoints(sum, lines, combo);
            if (points < 1) continue;
            if (points > best) {
                best = points;
                bestCount = 1;
                bestAt = found.count;
            } else if (points == best) {
                ++bestCount;
            }
            found.items[static_cast<std::size_t>(found.count++)] = Candidate{o.cell, points, i};
        }
    }

    if (hand.empty() || emptyCount == 0) {
        found.count = 0;
        return std::nullopt;
    }
    if (found.count == 0) {
        const int card = random.range(0, hand.size());
        const int cell = empties[static_cast<std::size_t>(random.range(0, emptyCount))];
        return Move{card, cell};
    }
    // A single best candidate is first after any sort; ties are settled by the
    // sort itself, so the choice stays the one the match has always made.
    if (sorted == nullptr && bestCount == 1) {
        const Candidate& c = found.items[static_cast<std::size_t>(bestAt)];
        return Move{c.handIndex, c.cell};
    }
    std::sort(found.items.begin(), found.items.begin() + found.count,
              [](const Candidate& a, const Candidate& b) { return a.points > b.points; });
    return Move{found.items[0].handIndex, found.items[0].cell};
}

std::optional<Move> chooseNormal(const SeatView& view, RandomSource& random) {
    return searchNormal(view.board, view.hand, view.rules.combo, random);
}

} // namespace Zandri::rules
