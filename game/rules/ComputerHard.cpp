// Hard: one move, weighed against the best reply of the next seat.
//
// Every candidate (a hand card on an empty cell) is worth its own points minus
// the points the next seat can expect from its best reply on the board the
// candidate leaves. The next seat's hand is not known: it is some
// min(4, unseen) of the cards this seat has not seen, each such hand as likely
// as any other. For a reply card u let best(u) be the most u scores on any
// empty cell; with the unseen cards' best values sorted highest first
// b0 >= b1 >= ..., the r-th of n is the best of a k-card hand with chance
// C(n-1-r, k-1) / C(n, k), so the expected best reply is
//     sum over r of b_r * C(n-1-r, k-1) / C(n, k).
// All of it is kept in integers scaled by C(n, k), so the choice depends only
// on the set of unseen cards, never on an order of them, and is exact.
//
// The search does not try every reply from scratch. A placement on cell j
// changes the reply points only of the empty cells that share a run with j
// whose third cell already holds a card; every other cell keeps the points it
// has on the board as it is, which are worked out once per move.
#include <algorithm>
#include <cstdint>

#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"

namespace Zandri::rules {

namespace {

constexpr std::int64_t binomial(int n, int k) {
    if (k < 0 || n < k) return 0;
    std::int64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// One empty cell whose reply points a placement on a given cell changes: the
// cards that complete its new runs with the placed card.
struct Changed {
    std::uint8_t cell = 0;
    std::uint8_t thirds = 0;
    std::array<Card, 2> third{};
};

} // namespace

std::optional<Move> chooseHard(const SeatView& view, RandomSource& random) {
    (void)random; // Hard plays the same move in the same position.
    const Board& board = view.board;
    const Hand& hand = view.hand;
    const bool combo = view.rules.combo;

    std::array<std::uint8_t, kCells> empties{};
    int emptyCount = 0;
    for (int cell = 0; cell < kCells; ++cell)
        if (board.isEmpty(cell)) empties[static_cast<std::size_t>(emptyCount++)] = static_cast<std::uint8_t>(cell);
    bool anyCard = false;
    for (const Card& c : hand) anyCard = anyCard || !c.empty();
    if (!anyCard || emptyCount == 0) return std::nullopt;

    const Pile unseen = unseenCards(view);
    const int n = unseen.size();
    const int k = std::min(kHandSize, n);
    const std::int64_t hands = binomial(n, k);
    // weight[r]: how many of the next seat's possible hands have the r-th best
    // unseen card as their best.
    std::array<std::int64_t, kDeckSize> weight{};
    for (int r = 0; r < n; ++r) weight[static_cast<std::size_t>(r)] = binomial(n - 1 - r, k - 1);

    // What every unseen card scores on every empty cell of the board as it is,
    // as the plain sum and the number of scoring lines (the combo rule needs
    // both once a further line joins).
    struct Base {
        std::int16_t sum;
        std::int16_t lines;
    };
    std::array<std::array<Base, kCells>, kDeckSize> base;
    std::array<std::array<std::int16_t, kCells>, kDeckSize> basePoints;
    for (int u = 0; u < n; ++u) {
        const Card card = unseen[u];
        for (int e = 0; e < emptyCount; ++e) {
            const int cell = empties[static_cast<std::size_t>(e)];
            const auto [sum, lines] = lineSum(board, cell, card);
            base[static_cast<std::size_t>(u)][static_cast<std::size_t>(cell)] = Base{static_cast<std::int16_t>(sum),
                                                                                     static_cast<std::int16_t>(lines)};
            basePoints[static_cast<std::size_t>(u)][static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(
                turnPoints(sum, lines, combo));
        }
    }

    bool found = false;
    Move bestMove;
    std::int64_t bestValue = 0;
    int bestOwn = 0;
    std::array<int, kDeckSize> replies{};
    for (int e = 0; e < emptyCount; ++e) {
        const int j = empties[static_cast<std::size_t>(e)];

        // The cells whose reply points a card on j changes.
        std::array<Changed, kLinesPerCell> changed{};
        int changedCount = 0;
        std::array<bool, kCells> isChanged{};
        const CellRuns& runs = runsThrough(j);
        for (std::uint8_t r = 0; r < runs.count; ++r) {
            const RunThrough& run = runs.through[r];
            const bool empty1 = board.isEmpty(run.other1), empty2 = board.isEmpty(run.other2);
            if (empty1 == empty2) continue;
            const int cell = empty1 ? run.other1 : run.other2;
            const Card third = board.at(empty1 ? run.other2 : run.other1);
            int at = 0;
            while (at < changedCount && changed[static_cast<std::size_t>(at)].cell != cell) ++at;
            if (at == changedCount) {
                changed[static_cast<std::size_t>(changedCount++)].cell = static_cast<std::uint8_t>(cell);
                isChanged[static_cast<std::size_t>(cell)] = true;
            }
            Changed& c = changed[static_cast<std::size_t>(at)];
            c.third[c.thirds++] = third;
        }

        // Each unseen card's best reply among the cells the placement leaves
        // as they were.
        std::array<int, kDeckSize> rest{};
        for (int u = 0; u < n; ++u) {
            int best = 0;
            const auto& points = basePoints[static_cast<std::size_t>(u)];
            for (int f = 0; f < emptyCount; ++f) {
                const int cell = empties[static_cast<std::size_t>(f)];
                if (cell == j || isChanged[static_cast<std::size_t>(cell)]) continue;
                best = std::max(best, static_cast<int>(points[static_cast<std::size_t>(cell)]));
            }
            rest[static_cast<std::size_t>(u)] = best;
        }

        for (int i = 0; i < hand.size(); ++i) {
            const Card card = hand[i];
            if (card.empty()) continue;
            const int own = placementPoints(board, j, card, combo);
            for (int u = 0; u < n; ++u) {
                int best = rest[static_cast<std::size_t>(u)];
                const Card reply = unseen[u];
                for (int c = 0; c < changedCount; ++c) {
                    const Changed& ch = changed[static_cast<std::size_t>(c)];
                    const Base& b = base[static_cast<std::size_t>(u)][ch.cell];
                    int sum = b.sum, lines = b.lines;
                    for (int t = 0; t < ch.thirds; ++t) {
                        const int p = pointsOf(rankOf(reply, card, ch.third[static_cast<std::size_t>(t)]));
                        if (p == 0) continue;
                        sum += p;
                        ++lines;
                    }
                    best = std::max(best, turnPoints(sum, lines, combo));
                }
                replies[static_cast<std::size_t>(u)] = best;
            }
            std::sort(replies.begin(), replies.begin() + n, std::greater<>());
            std::int64_t expectedReply = 0; // times `hands`
            for (int r = 0; r < n; ++r)
                expectedReply += replies[static_cast<std::size_t>(r)] * weight[static_cast<std::size_t>(r)];
            const std::int64_t value = static_cast<std::int64_t>(own) * hands - expectedReply;
            // Ties go to the higher own points, then to the first candidate in
            // board order and hand order.
            if (!found || value > bestValue || (value == bestValue && own > bestOwn)) {
                found = true;
                bestValue = value;
                bestOwn = own;
                bestMove = Move{i, j};
            }
        }
    }
    return bestMove;
}

} // namespace Zandri::rules
