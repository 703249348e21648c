// The board's runs of three and the points of placements.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/rules/Scoring.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

// Checks that the board's runs and each cell's index into them agree, then that a card laid on a
// cell earns the expected points. Cells are numbered row by row, seven to a row, so a step of 1,
// 7, 8 or 6 goes right, down or along a diagonal. The helper here turns a cell's run numbers back
// into cells, so whole runs can be compared whatever their order. The scoring tests lay a few
// cards by hand and score one more against them.
std::set<RunCells> runsOf(int cell) {
    std::set<RunCells> out;
    const CellRuns& r = runsThrough(cell);
    for (int k = 0; k < r.count; ++k) out.insert(runs()[r.through[static_cast<std::size_t>(k)].run]);
    return out;
}

TEST(RulesBoard, RunsThroughCornerEdgeAndCentre) {
    EXPECT_EQ(runsOf(0), (std::set<RunCells>{{0, 1, 2}, {0, 7, 14}, {0, 8, 16}}));
    const CellRuns& corner = runsThrough(0);
    // HorizonalRightLine, VerticalBottomLine, CrossRightBottomLine.
    for (int f = 0; f < kLinesPerCell; ++f)
        EXPECT_EQ(corner.byField[static_cast<std::size_t>(f)] != kNoRun, f == 2 || f == 5 || f == 9) << "field " << f;
    EXPECT_EQ(runsOf(48), (std::set<RunCells>{{46, 47, 48}, {34, 41, 48}, {32, 40, 48}}));
    // Cell 3 is the middle of the top row: three horizontal runs hold it, but only one vertical
    // and one on each diagonal, as nothing lies above.
    EXPECT_EQ(runsOf(3), (std::set<RunCells>{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {3, 10, 17}, {3, 9, 15}, {3, 11, 19}}));
    EXPECT_EQ(runsOf(21).size(), 6u); // left edge, middle row
    EXPECT_EQ(runsThrough(24).count, 12);
    // The set would swallow a run listed twice, so its size must match the raw count above: four
    // directions with three positions each.
    EXPECT_EQ(runsOf(24).size(), 12u);
    // The centre's HorizonalLine is its two neighbours, CrossLeftBottomLine the
    // two cells toward the bottom-left.
    EXPECT_EQ(runs()[static_cast<std::size_t>(runsThrough(24).byField[0])], (RunCells{23, 24, 25}));
    EXPECT_EQ(runs()[static_cast<std::size_t>(runsThrough(24).byField[11])], (RunCells{24, 30, 36}));
}

TEST(RulesBoard, OneHundredTwentyRunsEachThroughThreeCells) {
    std::set<RunCells> all(runs().begin(), runs().end());
    EXPECT_EQ(all.size(), 120u);
    int memberships = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const CellRuns& r = runsThrough(cell);
        memberships += r.count;
        for (int k = 0; k < r.count; ++k) {
            const RunThrough& t = r.through[static_cast<std::size_t>(k)];
            const RunCells& run = runs()[t.run];
            EXPECT_TRUE(std::is_sorted(run.begin(), run.end()));
            EXPECT_NE(std::find(run.begin(), run.end(), cell), run.end());
            EXPECT_NE(std::find(run.begin(), run.end(), t.other1), run.end());
            EXPECT_NE(std::find(run.begin(), run.end(), t.other2), run.end());
            // The list and the field table are two ways to the same run and must name the same
            // one.
            EXPECT_EQ(r.byField[t.field], t.run);
        }
    }
    // Each run is met once from each of its three cells, so the counts add up to 360; a run
    // missing from one cell's list would make the total fall short.
    EXPECT_EQ(memberships, 3 * 120);
}

// One card laid on one cell, with the points expected with combo and without; lines counts the
// completed runs that score, so a full but rankless run adds none.
struct PlacementCase {
    const char* name;
    Board board;
    int cell;
    Card card;
    int combo;
    int plain;
    int lines;
};

TEST(RulesScoring, PlacementsWithAndWithoutCombo) {
    // Combo multiplies the sum by the number of scoring lines: pair 10, colour 20 and sequence 40
    // make 70, and three lines turn that into 210.
    const PlacementCase cases[] = {
        {"nothing near", boardWith({{0, S(5)}}), 24, H(5), 0, 0, 0},
        {"incomplete line", boardWith({{23, S(5)}}), 24, H(5), 0, 0, 0},
        {"complete but rankless", boardWith({{23, S(2)}, {25, H(7)}}), 24, D(13), 0, 0, 0},
        {"one trail", boardWith({{22, S(9)}, {23, H(9)}}), 24, D(9), 100, 100, 1},
        {"pair and colour", boardWith({{23, S(4)}, {25, H(9)}, {17, C(2)}, {31, C(11)}}), 24, C(4), 60, 30, 2},
        {"pair, colour, sequence", boardWith({{23, S(4)}, {25, H(9)}, {17, C(2)}, {31, C(11)}, {16, H(5)}, {32, D(3)}}),
         24, C(4), 210, 70, 3},
        {"ace-two-three across a corner", boardWith({{1, H(2)}, {2, H(3)}}), 0, H(35), 60, 60, 1},
        {"king-ace-two is nothing", boardWith({{1, H(35)}, {2, S(2)}}), 0, D(13), 0, 0, 0},
    };
    for (const PlacementCase& c : cases) {
        const PlacementScore on = scorePlacement(c.board, c.cell, c.card, true);
        const PlacementScore off = scorePlacement(c.board, c.cell, c.card, false);
        EXPECT_EQ(on.points, c.combo) << c.name;
        EXPECT_EQ(off.points, c.plain) << c.name;
        EXPECT_EQ(on.lines, c.lines) << c.name;
        EXPECT_EQ(placementPoints(c.board, c.cell, c.card, true), c.combo) << c.name;
        EXPECT_EQ(placementPoints(c.board, c.cell, c.card, false), c.plain) << c.name;
    }
    // The cells end at 48, so 49 is the first one past the board.
    EXPECT_THROW(scorePlacement(Board{}, 49, S(2), true), std::out_of_range);
}

TEST(RulesScoring, RanksByLineField) {
    // Pair on the horizontal run through 24, colour on the vertical one.
    const Board b = boardWith({{23, S(4)}, {25, H(9)}, {17, C(2)}, {31, C(11)}});
    const PlacementScore s = scorePlacement(b, 24, C(4), true);
    EXPECT_EQ(s.byField[0], Rank::Pair);  // HorizonalLine
    EXPECT_EQ(s.byField[3], Rank::Color); // VerticalLine
    EXPECT_EQ(std::count(s.byField.begin(), s.byField.end(), Rank::HighCard), 10);
    // The sum is taken before combo, so it stays 10 + 20 even though combo is on here.
    EXPECT_EQ(s.sum, 30);
}

} // namespace
} // namespace rulestest
