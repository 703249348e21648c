/*
 * Works out the scoring lines of the board from the rules core's step table and stores them in the
 * cells. lineFields pairs each line member of Slot with its two steps, lineRun applies the steps
 * of one field to a cell, and wireBoardLines puts the resulting cells into that member. The field
 * number ties the three together, so it must mean the same line in each.
 */
#include "scenes/BoardLines.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/rules/Board.h"

namespace scenes {

// The loops below index the core's step table with this header's constants, so a difference in
// size has to stop the build.
static_assert(kBoardSide == Zandri::rules::kSide && kLinesPerCell == Zandri::rules::kLinesPerCell);

const std::array<LineField, kLinesPerCell>& lineFields() {
    // The fields in the cell's declared order, which is the rules core's line
    // order; the steps to the two other cells are the core's (rows grow
    // downwards, so row - 1 is "above"; columns grow to the right).
    static const std::array<LineField, kLinesPerCell> fields = [] {
        // Entry i takes step i of kLineOffsets, matched by position alone: two swapped entries
        // would still compile but give each member the other's run.
        const std::pair<std::string_view, Zandri::SlotsGird Slot::*> named[kLinesPerCell] = {
            {"HorizonalLine", &Slot::HorizonalLine},           {"HorizonalLeftLine", &Slot::HorizonalLeftLine},
            {"HorizonalRightLine", &Slot::HorizonalRightLine}, {"VerticalLine", &Slot::VerticalLine},
            {"VerticalTopLine", &Slot::VerticalTopLine},       {"VerticalBottomLine", &Slot::VerticalBottomLine},
            {"CorssRightLine", &Slot::CorssRightLine},         {"CorssLeftLine", &Slot::CorssLeftLine},
            {"CrossRightTopLine", &Slot::CrossRightTopLine},   {"CrossRightBottomLine", &Slot::CrossRightBottomLine},
            {"CrossLeftTopLine", &Slot::CrossLeftTopLine},     {"CrossLeftBottomLine", &Slot::CrossLeftBottomLine},
        };
        std::array<LineField, kLinesPerCell> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Zandri::rules::LineOffsets& step = Zandri::rules::kLineOffsets[i];
            out[i] = LineField{named[i].first, named[i].second, step.row1, step.col1, step.row2, step.col2};
        }
        return out;
    }();
    return fields;
}

std::vector<int> lineRun(int cell, int field) {
    if (cell < 0 || cell >= kBoardCells) throw std::out_of_range("board cell " + std::to_string(cell));
    if (field < 0 || field >= kLinesPerCell) throw std::out_of_range("line field " + std::to_string(field));
    const LineField& f = lineFields()[static_cast<std::size_t>(field)];
    const int row = cell / kBoardSide;
    const int col = cell % kBoardSide;
    auto inside = [](int r, int c) { return r >= 0 && r < kBoardSide && c >= 0 && c < kBoardSide; };
    const int r1 = row + f.row1, c1 = col + f.col1, r2 = row + f.row2, c2 = col + f.col2;
    // Row and column are tested apart because an index alone would wrap: one step right of cell 6
    // gives 7, a real cell but in the next row.
    if (!inside(r1, c1) || !inside(r2, c2)) return {};
    std::vector<int> run{cell, r1 * kBoardSide + c1, r2 * kBoardSide + c2};
    std::sort(run.begin(), run.end());
    return run;
}

void wireBoardLines(const std::vector<Slot*>& cells) {
    // Both checks come before the first write, so a rejected list leaves the lines as they were.
    if (cells.size() != static_cast<std::size_t>(kBoardCells))
        throw std::invalid_argument("the board needs 49 cells, got " + std::to_string(cells.size()));
    if (std::find(cells.begin(), cells.end(), nullptr) != cells.end())
        throw std::invalid_argument("a board cell is missing");
    for (int cell = 0; cell < kBoardCells; ++cell) {
        Slot& slot = *cells[static_cast<std::size_t>(cell)];
        for (int field = 0; field < kLinesPerCell; ++field) {
            Zandri::SlotsGird& line = slot.*(lineFields()[static_cast<std::size_t>(field)].member);
            // Clearing first lets a second call replace the lines instead of lengthening them, and
            // leaves an off-board run empty.
            line.slots.clear();
            for (int member : lineRun(cell, field)) line.slots.emplace_back(cells[static_cast<std::size_t>(member)]);
        }
    }
}

} // namespace scenes
