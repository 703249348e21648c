// Normal: the one-move greedy search.
//
// Only runs with one free cell and two cards that rank can score. The board
// is read once into two masks (free cells, cells with a card that ranks), and
// the open runs of each direction come out of a few shifts of those masks.
// Each open run adds its line to the tally of every hand card on the run's
// free cell, through the table of every three deck values (Scoring.h); cards
// with a value outside the deck's go through the rank rules directly.
// Candidates are listed in hand order, then board order, and ties are settled
// by the same sort as always, so the choice never depends on how the points
// were found.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"

namespace Zandri::rules {

namespace {

using detail::kLineCount;
using detail::kLineShift;
using detail::Tally;

// A direction of the runs: the step from one cell to the next, and the cells
// a run in that direction may start on (its two further cells on the board).
struct Direction {
    int step;
    std::uint64_t starts;
};
constexpr std::array<Direction, 4> kDirections = [] {
    std::array<Direction, 4> dirs{};
    constexpr int delta[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int d = 0; d < 4; ++d) {
        dirs[static_cast<std::size_t>(d)].step = delta[d][0] * kSide + delta[d][1];
        for (int cell = 0; cell < kCells; ++cell) {
            const int r2 = cell / kSide + 2 * delta[d][0], c2 = cell % kSide + 2 * delta[d][1];
            if (r2 >= 0 && r2 < kSide && c2 >= 0 && c2 < kSide)
                dirs[static_cast<std::size_t>(d)].starts |= 1ull << cell;
        }
    }
    return dirs;
}();
static_assert(std::popcount(kDirections[0].starts) + std::popcount(kDirections[1].starts) +
                  std::popcount(kDirections[2].starts) + std::popcount(kDirections[3].starts) ==
              kRuns);

// A run that a card on its one free cell completes.
struct OpenRun {
    std::uint8_t cell;          // the free cell
    std::uint8_t first, second; // the cells of the two cards
};

// The free cells and the cells whose card ranks (a taken cell may hold a card
// that ranks nothing), as board masks.
struct CellMasks {
    std::uint64_t free = 0;
    std::uint64_t ranked = 0;
};

// The bits 0, 3, 6, .. 21 of x as bits 0 .. 7.
constexpr std::uint32_t everyThirdBit(std::uint32_t x) {
    x &= 0x249249u;
    x = (x | x >> 2) & 0xC30C3u;
    x = (x | x >> 4) & 0xF00Fu;
    return (x | x >> 8) & 0xFFu;
}
static_assert(everyThirdBit(0x249249u) == 0xFF && everyThirdBit(0x200009u) == 0x83);

CellMasks cellMasks(const Board& board) {
    CellMasks m;
    if constexpr (std::endian::native != std::endian::little || sizeof(Board) != 3 * kCells) {
        for (int cell = 0; cell < kCells; ++cell) {
            const Card& c = board.at(cell);
            m.free |= static_cast<std::uint64_t>(c == Card{}) << cell;
            m.ranked |= static_cast<std::uint64_t>(c.value != 0) << cell;
        }
        return m;
    } else {
        // The board's bytes eight at a time: one bit per byte that is not
        // zero. A card is three bytes, value first; its cell is free when all
        // three are zero and ranks when the value is not.
        constexpr int kWords = (3 * kCells + 7) / 8;
        std::array<std::uint64_t, kWords> words{};
        std::memcpy(words.data(), board.cells.data(), sizeof(Board));
        std::array<std::uint8_t, 3 * ((kCells + 7) / 8)> nonZero{};
        for (int w = 0; w < kWords; ++w) {
            constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
            const std::uint64_t x = words[static_cast<std::size_t>(w)];
            const std::uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;
            // The eight high bits gathered into the top byte, byte k as bit k.
            nonZero[static_cast<std::size_t>(w)] = static_cast<std::uint8_t>(((high >> 7) * 0x0102040810204080ull) >>
                                                                             56);
        }
        // Eight cards are 24 bytes, three entries of nonZero.
        for (int g = 0; g * 8 < kCells; ++g) {
            const std::size_t at = static_cast<std::size_t>(3 * g);
            const std::uint32_t x = nonZero[at] | static_cast<std::uint32_t>(nonZero[at + 1]) << 8 |
                                    static_cast<std::uint32_t>(nonZero[at + 2]) << 16;
            m.ranked |= static_cast<std::uint64_t>(everyThirdBit(x)) << (8 * g);
            m.free |= static_cast<std::uint64_t>(everyThirdBit(~(x | x >> 1 | x >> 2))) << (8 * g);
        }
        constexpr std::uint64_t kBoard = (1ull << kCells) - 1;
        m.free &= kBoard;
        m.ranked &= kBoard;
        return m;
    }
}

// Adds each open run's line to the tallies of the `Cards` hand cards on its
// free cell (rows of `places` entries, one row per hand card). Every card on
// the runs and in the hand has a deck value or none.
template <int Cards>
void addTallies(const Board& board, const OpenRun* open, int openCount, const std::array<std::uint8_t, kCells>& placeOf,
                const std::array<int, kMaxHand>& code, const std::array<Suit, kMaxHand>& suit, int places,
                Tally* tally) {
    for (int k = 0; k < openCount; ++k) {
        const OpenRun& o = open[k];
        const Card& a = board.at(o.first);
        const Card& b = board.at(o.second);
        const int ca = detail::kLineCode[a.value], cb = detail::kLineCode[b.value];
        const bool pairSuit = a.suit == b.suit;
        Tally* at = tally + placeOf[o.cell];
        for (int i = 0; i < Cards; ++i)
            at[i * places] += detail::kLineTally[detail::lineIndex(
                ca, cb, code[static_cast<std::size_t>(i)], pairSuit && suit[static_cast<std::size_t>(i)] == a.suit)];
    }
}

// Kept without initialising the whole array: only the first `count` entries
// are ever read.
struct Found {
    int cell;
    int points;
    int handIndex;
};

} // namespace

std::optional<Move> searchNormal(const Board& board, const Hand& hand, bool combo, RandomSource& random,
                                 Candidates* sorted) {
    if (sorted) sorted->count = 0;

    const auto [free, ranked] = cellMasks(board);

    // The runs with one free cell and cards that rank on the two others, by
    // direction and by which of the three cells is the free one.
    std::array<OpenRun, kRuns> open;
    int openCount = 0;
    std::uint64_t openMask = 0;
    const auto collect = [&](std::uint64_t starts, int step, int freeAt) {
        for (; starts != 0; starts &= starts - 1) {
            const int c = std::countr_zero(starts);
            const int cells[3] = {c, c + step, c + 2 * step};
            OpenRun& o = open[static_cast<std::size_t>(openCount++)];
            o.cell = static_cast<std::uint8_t>(cells[freeAt]);
            o.first = static_cast<std::uint8_t>(cells[freeAt == 0 ? 1 : 0]);
            o.second = static_cast<std::uint8_t>(cells[freeAt == 2 ? 1 : 2]);
            openMask |= 1ull << cells[freeAt];
        }
    };
    for (const Direction& d : kDirections) {
        const int s = d.step;
        const std::uint64_t f1 = free >> s, f2 = free >> (2 * s);
        const std::uint64_t r1 = ranked >> s, r2 = ranked >> (2 * s);
        collect(d.starts & free & r1 & r2, s, 0);
        collect(d.starts & ranked & f1 & r2, s, 1);
        collect(d.starts & ranked & r1 & f2, s, 2);
    }

    // The free cells of the open runs in board order, and each one's place
    // among them.
    std::array<std::uint8_t, kCells> cellAt, placeOf;
    int places = 0;
    for (std::uint64_t cells = openMask; cells != 0; cells &= cells - 1) {
        const int cell = std::countr_zero(cells);
        cellAt[static_cast<std::size_t>(places)] = static_cast<std::uint8_t>(cell);
        placeOf[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(places++);
    }

    // tally[i * places + p]: hand card i on cell cellAt[p], hand order then
    // board order, as the candidates are listed.
    const int n = hand.size();
    const int total = n * places;
    std::array<Tally, kMaxHand * kCells> tally;
    std::fill_n(tally.begin(), total, Tally{0});
    std::array<int, kMaxHand> code{};
    std::array<Suit, kMaxHand> suit{};
    bool odd = false;
    for (int i = 0; i < n; ++i) {
        code[static_cast<std::size_t>(i)] = detail::kLineCode[hand[i].value];
        suit[static_cast<std::size_t>(i)] = hand[i].suit;
        odd = odd || code[static_cast<std::size_t>(i)] == detail::kOddCode;
    }
    for (int k = 0; k < openCount; ++k) {
        const OpenRun& o = open[static_cast<std::size_t>(k)];
        odd = odd || detail::kLineCode[board.at(o.first).value] == detail::kOddCode ||
              detail::kLineCode[board.at(o.second).value] == detail::kOddCode;
    }
    if (!odd) {
        // Rows of a fixed length, so the compiler can lay each one out.
        switch (n) {
        case 1: addTallies<1>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        case 2: addTallies<2>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        case 3: addTallies<3>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        case 4: addTallies<4>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        case 5: addTallies<5>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        case 6: addTallies<6>(board, open.data(), openCount, placeOf, code, suit, places, tally.data()); break;
        default: break;
        }
    } else {
        for (int k = 0; k < openCount; ++k) {
            const OpenRun& o = open[static_cast<std::size_t>(k)];
            for (int i = 0; i < n; ++i)
                tally[static_cast<std::size_t>(i * places + placeOf[o.cell])] += detail::tallyOf(
                    pointsOf(rankOf(hand[i], board.at(o.first), board.at(o.second))));
        }
    }

    // The points of every candidate, combo rule applied, and the best of them.
    std::array<std::int16_t, kMaxHand * kCells> points;
    int best = 0;
    for (int k = 0; k < total; ++k) {
        const Tally t = tally[static_cast<std::size_t>(k)];
        const int p = turnPoints(t & (kLineCount - 1), t >> kLineShift, combo);
        points[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(p);
        best = std::max(best, p);
    }

    if (hand.empty() || free == 0) return std::nullopt;
    if (best == 0) {
        const int card = random.range(0, hand.size());
        // The n-th free cell in board order.
        std::uint64_t cells = free;
        for (int k = random.range(0, std::popcount(free)); k > 0; --k) cells &= cells - 1;
        return Move{card, std::countr_zero(cells)};
    }

    // Candidates are the entries of one point or more.
    int foundCount = 0, bestCount = 0;
    for (int k = 0; k < total; ++k) {
        foundCount += points[static_cast<std::size_t>(k)] >= 1 ? 1 : 0;
        bestCount += points[static_cast<std::size_t>(k)] == best ? 1 : 0;
    }
    // A single best candidate is first after any sort; ties are settled by the
    // sort itself, so the choice stays the one the match has always made.
    // The GNU library's std::sort orders up to 16 entries by insertion alone,
    // which keeps equal entries in their order: the first best comes first.
#if defined(__GLIBCXX__)
    constexpr int kInsertionOnly = 16;
#else
    constexpr int kInsertionOnly = 1;
#endif
    if (sorted == nullptr && (bestCount == 1 || foundCount <= kInsertionOnly)) {
        int k = 0;
        while (points[static_cast<std::size_t>(k)] != best) ++k;
        return Move{k / places, cellAt[static_cast<std::size_t>(k % places)]};
    }

    std::array<Found, kMaxHand * kCells> found;
    int count = 0;
    for (int i = 0, k = 0; i < n; ++i)
        for (int p = 0; p < places; ++p, ++k)
            if (const int q = points[static_cast<std::size_t>(k)]; q >= 1)
                found[static_cast<std::size_t>(count++)] = Found{cellAt[static_cast<std::size_t>(p)], q, i};
    std::sort(found.begin(), found.begin() + count, [](const Found& a, const Found& b) { return a.points > b.points; });
    if (sorted) {
        for (int k = 0; k < count; ++k) {
            const Found& c = found[static_cast<std::size_t>(k)];
            sorted->items[static_cast<std::size_t>(k)] = Candidate{c.cell, c.points, c.handIndex};
        }
        sorted->count = count;
    }
    return Move{found[0].handIndex, found[0].cell};
}

std::optional<Move> chooseNormal(const SeatView& view, RandomSource& random) {
    return searchNormal(view.board, view.hand, view.rules.combo, random);
}

} // namespace Zandri::rules
