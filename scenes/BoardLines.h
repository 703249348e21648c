#pragma once
// The twelve scoring lines of every board cell, generated from the 7 x 7 grid.
// Cells are numbered row by row from the top-left corner (index = 7 * row +
// column). Each field of a cell holds one run of three adjacent cells that
// contains the cell; a run that would leave the board is an empty line.
#include <array>
#include <string_view>
#include <vector>

#include "game/match/Cards.h"
#include "game/match/Slot.h"

namespace scenes {

inline constexpr int kBoardSide = 7;
inline constexpr int kBoardCells = kBoardSide * kBoardSide;
inline constexpr int kLinesPerCell = 12;

// One of the twelve line fields of a cell: its name, the member it lives in,
// and the two other cells of its run as (row, column) steps from the cell.
struct LineField {
    std::string_view name;
    Zandri::SlotsGird Slot::*member;
    int row1, col1, row2, col2;
};

// The twelve fields in the cell's declared order (HorizonalLine first).
const std::array<LineField, kLinesPerCell>& lineFields();

// The run a field of `cell` holds, as three cell indices in ascending order,
// or an empty list when the run leaves the board. Throws std::out_of_range
// for a cell outside 0..48 or a field outside 0..11.
std::vector<int> lineRun(int cell, int field);

// Fills the twelve lines of every cell; cells[i] must be the cell with index
// i. Throws std::invalid_argument unless there are exactly 49 cells, none of
// them null.
void wireBoardLines(const std::vector<Slot*>& cells);

} // namespace scenes
