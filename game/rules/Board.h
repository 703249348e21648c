#pragma once
// The 7 x 7 board: 49 cells numbered row by row from the top-left corner
// (index = 7 * row + column), and the 120 runs of three adjacent cells along a
// row, a column or either diagonal, as tables built at compile time.
#include <array>
#include <cstdint>

#include "game/rules/Card.h"

namespace Zandri::rules {

inline constexpr int kSide = 7;
inline constexpr int kCells = kSide * kSide;
inline constexpr int kRuns = 120;
inline constexpr int kLinesPerCell = 12;
inline constexpr int kNoRun = -1;
inline constexpr std::array<int, 4> kStartCells{9, 10, 16, 17};

// A run's three cells, in ascending order.
using RunCells = std::array<std::uint8_t, 3>;

// The twelve lines through a cell, in the match's declared field order:
// HorizonalLine, HorizonalLeftLine, HorizonalRightLine, VerticalLine,
// VerticalTopLine, VerticalBottomLine, CorssRightLine, CorssLeftLine,
// CrossRightTopLine, CrossRightBottomLine, CrossLeftTopLine,
// CrossLeftBottomLine. Each is given by the row/column offsets of the two
// other cells (rows grow downwards).
struct LineOffsets {
    int row1, col1, row2, col2;
};
inline constexpr std::array<LineOffsets, kLinesPerCell> kLineOffsets{{
    {0, -1, 0, +1},
    {0, -1, 0, -2},
    {0, +1, 0, +2},
    {-1, 0, +1, 0},
    {-1, 0, -2, 0},
    {+1, 0, +2, 0},
    {-1, +1, +1, -1},
    {-1, -1, +1, +1},
    {-1, +1, -2, +2},
    {+1, +1, +2, +2},
    {-1, -1, -2, -2},
    {+1, -1, +2, -2},
}};

// One run through a cell: the run's number and the cell's two partners in it.
struct RunThrough {
    std::uint8_t run;
    std::uint8_t other1;
    std::uint8_t other2;
    std::uint8_t field; // which of the twelve lines of the cell it is
};

// The runs through one cell: `byField[f]` is the run held by line field f or
// kNoRun, `through[0 .. count)` the existing ones in field order.
struct CellRuns {
    std::array<std::int8_t, kLinesPerCell> byField{};
    std::array<RunThrough, kLinesPerCell> through{};
    std::uint8_t count = 0;
};

namespace detail {

constexpr std::array<RunCells, kRuns> buildRuns() {
    std::array<RunCells, kRuns> runs{};
    constexpr int dirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    int n = 0;
    for (const auto& d : dirs)
        for (int cell = 0; cell < kCells; ++cell) {
            const int r = cell / kSide, c = cell % kSide;
            const int r2 = r + 2 * d[0], c2 = c + 2 * d[1];
            if (r2 < 0 || r2 >= kSide || c2 < 0 || c2 >= kSide) continue;
            runs[static_cast<std::size_t>(n++)] = RunCells{static_cast<std::uint8_t>(cell),
                                                           static_cast<std::uint8_t>(cell + d[0] * kSide + d[1]),
                                                           static_cast<std::uint8_t>(r2 * kSide + c2)};
        }
    if (n != kRuns) throw "a 7 x 7 board has 120 runs";
    return runs;
}

inline constexpr std::array<RunCells, kRuns> kRunTable = buildRuns();

constexpr int findRun(int a, int b, int c) {
    // sort the three cells
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    if (b > c) {
        const int t = b;
        b = c;
        c = t;
    }
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    for (int i = 0; i < kRuns; ++i) {
        const RunCells& run = kRunTable[static_cast<std::size_t>(i)];
        if (run[0] == a && run[1] == b && run[2] == c) return i;
    }
    throw "not a run";
}

constexpr std::array<CellRuns, kCells> buildCellRuns() {
    std::array<CellRuns, kCells> table{};
    for (int cell = 0; cell < kCells; ++cell) {
        CellRuns& runs = table[static_cast<std::size_t>(cell)];
        const int r = cell / kSide, c = cell % kSide;
        for (int f = 0; f < kLinesPerCell; ++f) {
            const LineOffsets& o = kLineOffsets[static_cast<std::size_t>(f)];
            const int r1 = r + o.row1, c1 = c + o.col1, r2 = r + o.row2, c2 = c + o.col2;
            const bool inside = r1 >= 0 && r1 < kSide && c1 >= 0 && c1 < kSide && r2 >= 0 && r2 < kSide && c2 >= 0 &&
                                c2 < kSide;
            if (!inside) {
                runs.byField[static_cast<std::size_t>(f)] = kNoRun;
                continue;
            }
            const int a = r1 * kSide + c1, b = r2 * kSide + c2;
            const int id = findRun(cell, a, b);
            runs.byField[static_cast<std::size_t>(f)] = static_cast<std::int8_t>(id);
            runs.through[runs.count++] = RunThrough{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(a),
                                                    static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(f)};
        }
    }
    return table;
}

inline constexpr std::array<CellRuns, kCells> kCellRunTable = buildCellRuns();

} // namespace detail

// All 120 runs: 35 along rows, 35 along columns, 25 down-right, 25 down-left.
constexpr const std::array<RunCells, kRuns>& runs() { return detail::kRunTable; }
// The runs through `cell` (0..48; unchecked in constant lookups, see cellRuns).
constexpr const CellRuns& runsThrough(int cell) { return detail::kCellRunTable[static_cast<std::size_t>(cell)]; }

inline constexpr bool isCell(int cell) { return cell >= 0 && cell < kCells; }

// The cards on the board; a free cell holds Card{}.
struct Board {
    std::array<Card, kCells> cells{};

    constexpr const Card& at(int cell) const { return cells[static_cast<std::size_t>(cell)]; }
    constexpr Card& at(int cell) { return cells[static_cast<std::size_t>(cell)]; }
    // Free for a placement.
    constexpr bool isEmpty(int cell) const { return at(cell) == Card{}; }
    constexpr int filled() const {
        int n = 0;
        for (const Card& c : cells) n += c == Card{} ? 0 : 1;
        return n;
    }
    friend constexpr bool operator==(const Board&, const Board&) = default;
};

} // namespace Zandri::rules
