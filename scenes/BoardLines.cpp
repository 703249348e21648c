#include "scenes/BoardLines.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace scenes {

const std::array<LineField, kLinesPerCell>& lineFields() {
    // Rows grow downwards (row - 1 is "above"), columns to the right.
    static const std::array<LineField, kLinesPerCell> fields{{
        {"HorizonalLine", &Slot::HorizonalLine, 0, -1, 0, +1},
        {"HorizonalLeftLine", &Slot::HorizonalLeftLine, 0, -1, 0, -2},
        {"HorizonalRightLine", &Slot::HorizonalRightLine, 0, +1, 0, +2},
        {"VerticalLine", &Slot::VerticalLine, -1, 0, +1, 0},
        {"VerticalTopLine", &Slot::VerticalTopLine, -1, 0, -2, 0},
        {"VerticalBottomLine", &Slot::VerticalBottomLine, +1, 0, +2, 0},
        {"CorssRightLine", &Slot::CorssRightLine, -1, +1, +1, -1},
        {"CorssLeftLine", &Slot::CorssLeftLine, -1, -1, +1, +1},
        {"CrossRightTopLine", &Slot::CrossRightTopLine, -1, +1, -2, +2},
        {"CrossRightBottomLine", &Slot::CrossRightBottomLine, +1, +1, +2, +2},
        {"CrossLeftTopLine", &Slot::CrossLeftTopLine, -1, -1, -2, -2},
        {"CrossLeftBottomLine", &Slot::CrossLeftBottomLine, +1, -1, +2, -2},
    }};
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
    if (!inside(r1, c1) || !inside(r2, c2)) return {};
    std::vector<int> run{cell, r1 * kBoardSide + c1, r2 * kBoardSide + c2};
    std::sort(run.begin(), run.end());
    return run;
}

void wireBoardLines(const std::vector<Slot*>& cells) {
    if (cells.size() != static_cast<std::size_t>(kBoardCells))
        throw std::invalid_argument("the board needs 49 cells, got " + std::to_string(cells.size()));
    if (std::find(cells.begin(), cells.end(), nullptr) != cells.end())
        throw std::invalid_argument("a board cell is missing");
    for (int cell = 0; cell < kBoardCells; ++cell) {
        Slot& slot = *cells[static_cast<std::size_t>(cell)];
        for (int field = 0; field < kLinesPerCell; ++field) {
            Zandri::SlotsGird& line = slot.*(lineFields()[static_cast<std::size_t>(field)].member);
            line.slots.clear();
            for (int member : lineRun(cell, field)) line.slots.emplace_back(cells[static_cast<std::size_t>(member)]);
        }
    }
}

} // namespace scenes
