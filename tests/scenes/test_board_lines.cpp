// The board's line wiring, generated from the grid.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "scenes/BoardLines.h"

namespace {

using scenes::kBoardCells;
using scenes::kLinesPerCell;
using scenes::lineFields;
using scenes::lineRun;

// One cell with the runs expected in its line fields, keyed by field name and written in ascending
// cell order.
struct CellCase {
    int cell;
    std::map<std::string, std::vector<int>> filled; // every other field is empty
};
// Names the case in test lists and failure messages.
void PrintTo(const CellCase& c, std::ostream* os) { *os << "cell " << c.cell; }

class CellLines : public testing::TestWithParam<CellCase> {};

// Walks all the fields of the cell, not just the listed ones, so a run in a field that should be
// empty fails as well.
TEST_P(CellLines, HoldExactlyTheRunsOnTheBoard) {
    const CellCase& c = GetParam();
    for (int f = 0; f < kLinesPerCell; ++f) {
        const std::string name(lineFields()[static_cast<std::size_t>(f)].name);
        const auto it = c.filled.find(name);
        EXPECT_EQ(lineRun(c.cell, f), it == c.filled.end() ? std::vector<int>{} : it->second)
            << "cell " << c.cell << " " << name;
    }
}

// Three corners and the centre. Cells are numbered row * 7 + column, so cell 6 ends row 0: its
// runs go left (4, 5, 6), down (6, 13, 20) and down-left in steps of 6 (6, 12, 18). A corner fills
// 3 fields, the centre all 12. The keys are matched as text, so their spelling must equal the
// field names exactly; under a misspelt key the run would never be looked up and its field would
// be expected empty.
INSTANTIATE_TEST_SUITE_P(Cells, CellLines,
                         testing::Values(CellCase{0,
                                                  {{"HorizonalRightLine", {0, 1, 2}},
                                                   {"VerticalBottomLine", {0, 7, 14}},
                                                   {"CrossRightBottomLine", {0, 8, 16}}}},
                                         CellCase{48,
                                                  {{"HorizonalLeftLine", {46, 47, 48}},
                                                   {"VerticalTopLine", {34, 41, 48}},
                                                   {"CrossLeftTopLine", {32, 40, 48}}}},
                                         CellCase{6,
                                                  {{"HorizonalLeftLine", {4, 5, 6}},
                                                   {"VerticalBottomLine", {6, 13, 20}},
                                                   {"CrossLeftBottomLine", {6, 12, 18}}}},
                                         CellCase{24,
                                                  {{"HorizonalLine", {23, 24, 25}},
                                                   {"HorizonalLeftLine", {22, 23, 24}},
                                                   {"HorizonalRightLine", {24, 25, 26}},
                                                   {"VerticalLine", {17, 24, 31}},
                                                   {"VerticalTopLine", {10, 17, 24}},
                                                   {"VerticalBottomLine", {24, 31, 38}},
                                                   {"CorssRightLine", {18, 24, 30}},
                                                   {"CorssLeftLine", {16, 24, 32}},
                                                   {"CrossRightTopLine", {12, 18, 24}},
                                                   {"CrossRightBottomLine", {24, 32, 40}},
                                                   {"CrossLeftTopLine", {8, 16, 24}},
                                                   {"CrossLeftBottomLine", {24, 30, 36}}}}),
                         [](const testing::TestParamInfo<CellCase>& param) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite.
                             return "Cell" + std::to_string(param.param.cell);
                         });

// Groups the fields by the run they hold. This relies on lineRun giving a run's cells in the same
// order whichever cell asks, or one run would split into several keys.
TEST(BoardLines, EveryRunAppearsInItsThreeCellsUnderThreeFieldNames) {
    std::map<std::vector<int>, std::vector<std::pair<int, int>>> holders; // run -> (cell, field)
    for (int cell = 0; cell < kBoardCells; ++cell)
        for (int f = 0; f < kLinesPerCell; ++f) {
            const std::vector<int> run = lineRun(cell, f);
            if (run.empty()) continue;
            ASSERT_EQ(run.size(), 3u);
            holders[run].emplace_back(cell, f);
        }
    // Rows and columns give 7 * 5 = 35 runs each and the two diagonal directions 5 * 5 = 25 each,
    // 120 together.
    EXPECT_EQ(holders.size(), 120u);
    for (const auto& [run, where] : holders) {
        ASSERT_EQ(where.size(), 3u) << "run starting at " << run[0];
        std::set<int> cells, fields;
        for (auto [cell, f] : where) {
            cells.insert(cell);
            fields.insert(f);
        }
        // With exactly three holders, equal sets mean that each cell of the run holds it once.
        EXPECT_EQ(cells, std::set<int>(run.begin(), run.end())) << "a run is held by a cell outside it";
        EXPECT_EQ(fields.size(), 3u) << "a run is held twice under one field name";
    }
    // A run is three adjacent cells in one direction: equal steps in row and column.
    for (const auto& [run, where] : holders) {
        // For 6, 12, 18 both steps are one row down and one column left. A run wrapping round the
        // edge, such as 5, 6, 7, would step +1 and then -6 columns and fail.
        const int dr1 = run[1] / 7 - run[0] / 7, dc1 = run[1] % 7 - run[0] % 7;
        const int dr2 = run[2] / 7 - run[1] / 7, dc2 = run[2] % 7 - run[1] % 7;
        EXPECT_TRUE(dr1 == dr2 && dc1 == dc2 && std::abs(dr1) <= 1 && std::abs(dc1) <= 1) << run[0];
    }
}

TEST(BoardLines, WiringFillsTheCellsLinesWithTheirRunsAndRefusesABadBoard) {
    engine::Engine engine;
    std::vector<Slot*> cells;
    for (int i = 0; i < kBoardCells; ++i)
        cells.push_back(&engine.createObject("S" + std::to_string(i)).addComponent<Slot>());
    scenes::wireBoardLines(cells);
    for (int cell = 0; cell < kBoardCells; ++cell)
        for (int f = 0; f < kLinesPerCell; ++f) {
            const Zandri::SlotsGird& line = (*cells[static_cast<std::size_t>(cell)]).*
                                            (lineFields()[static_cast<std::size_t>(f)].member);
            std::vector<int> wired;
            // A slot that is not on the board gives index 49, which no expected run contains.
            for (const auto& s : line.slots)
                wired.push_back(static_cast<int>(std::find(cells.begin(), cells.end(), s.get()) - cells.begin()));
            EXPECT_EQ(wired, lineRun(cell, f));
        }
    // Wiring again replaces the lines instead of adding to them.
    scenes::wireBoardLines(cells);
    // Appending instead of replacing would leave 6 slots here.
    EXPECT_EQ(cells[24]->HorizonalLine.slots.size(), 3u);

    // One cell short, then a full-sized board with a null cell: both must be refused.
    std::vector<Slot*> shortBoard(cells.begin(), cells.end() - 1);
    EXPECT_THROW(scenes::wireBoardLines(shortBoard), std::invalid_argument);
    std::vector<Slot*> holed = cells;
    holed[10] = nullptr;
    EXPECT_THROW(scenes::wireBoardLines(holed), std::invalid_argument);
    // Cells run from 0 to 48 and fields from 0 to 11, so these are the first values past each end.
    EXPECT_THROW(lineRun(49, 0), std::out_of_range);
    EXPECT_THROW(lineRun(0, 12), std::out_of_range);
}

} // namespace
