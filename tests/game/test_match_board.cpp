// The board's line wiring and the cell component: item and its index.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/headless_runner.h"
#include "support/match_board.h"

namespace {

using namespace matchtest;

// Sorted, so that the comparisons do not depend on the order in which a line stores its cells.
std::vector<int> idsOf(const Zandri::SlotsGird& line) {
    std::vector<int> ids;
    for (auto& s : line.slots) ids.push_back(s->SlotId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives each test a freshly built board whose cells have been through their first frame, so SlotId
// can be relied on.
class BoardTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::HeadlessRunner runner{eng};
    Board board;
    void SetUp() override {
        board.build(eng);
        runner.frame(); // first activation: the cells read their names
    }
};

TEST_F(BoardTest, CornerCellHasThreeLines) {
    const Slot& corner = *board.cells[0];
    // Cells are numbered row by row, seven to a row, so a step right adds 1, a step down 7 and a
    // step down-right 8.
    EXPECT_EQ(idsOf(corner.HorizonalRightLine), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(idsOf(corner.VerticalBottomLine), (std::vector<int>{0, 7, 14}));
    EXPECT_EQ(idsOf(corner.CrossRightBottomLine), (std::vector<int>{0, 8, 16}));
    int filled = 0;
    // Each non-empty line adds 1. Lines that would leave the board stay empty rather than being
    // cut short.
    for (const auto* line : corner.lines()) filled += !line->slots.empty();
    EXPECT_EQ(filled, 3);
}

// Cell 24 can be the first, middle or last of three cells in each of four directions, which makes
// twelve lines.
TEST_F(BoardTest, CentreCellHasAllTwelveLinesEachHoldingItself) {
    const Slot& centre = *board.cells[24];
    for (const auto* line : centre.lines()) {
        ASSERT_EQ(line->slots.size(), 3u);
        EXPECT_EQ(std::count_if(line->slots.begin(), line->slots.end(), [](auto& s) { return s->SlotId == 24; }), 1);
    }
    // Up-right is 24 - 6 = 18 and down-left is 24 + 6 = 30.
    EXPECT_EQ(idsOf(centre.CorssRightLine), (std::vector<int>{18, 24, 30}));      // up-right and down-left
    EXPECT_EQ(idsOf(centre.CrossLeftTopLine), (std::vector<int>{8, 16, 24}));     // toward the top-left
    EXPECT_EQ(idsOf(centre.CrossLeftBottomLine), (std::vector<int>{24, 30, 36})); // toward the bottom-left
}

TEST_F(BoardTest, ItemIsTheFirstChild) {
    Slot& cell = *board.cells[5];
    EXPECT_EQ(cell.item(), nullptr);
    // The order of creation decides: the second child is ignored, and a cell without children has
    // a null item.
    auto& first = eng.createObject("Card", &cell.gameObject());
    eng.createObject("Other", &cell.gameObject());
    EXPECT_EQ(cell.item(), &first);
}

TEST_F(BoardTest, FirstActivationEmptiesTheCellAndReadsItsIndex) {
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(board.cells[i]->SlotId, i);
        EXPECT_EQ(board.cells[i]->CardIndex, -1);
    }
}

TEST(SlotIdParsing, NameTable) {
    struct Case {
        const char* name;
        int id;
    };
    // The first character may be anything and is skipped; the rest must be digits that fit an int.
    // Leading zeros are accepted, while a sign, a space or a trailing letter gives -1.
    const Case cases[] = {
        {"S12", 12}, {"S0", 0},   {"X48", 48}, {"#7", 7},   {"S007", 7}, {"S", -1},
        {"", -1},    {"Sab", -1}, {"S1a", -1}, {"S-3", -1}, {"S 3", -1}, {"S99999999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Slot::parseSlotId(c.name), c.id);
    }
}

TEST(SlotIdParsing, BadNameLogsAnErrorAndKeepsMinusOne) {
    engine::Engine eng;
    engine::HeadlessRunner runner{eng};
    auto& slot = eng.createObject("Cell_A").addComponent<Slot>();
    // Set before the first frame to show that activation empties the cell even when its name
    // cannot be read.
    slot.CardIndex = 5;
    runner.frame();
    EXPECT_EQ(slot.SlotId, -1);
    EXPECT_EQ(slot.CardIndex, -1);
    const auto entries = eng.log().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Error && e.text.find("Cell_A") != std::string::npos;
    }));
}

TEST(SlotIdParsing, InitialisationRunsOnce) {
    engine::Engine eng;
    engine::HeadlessRunner runner{eng};
    auto& slot = eng.createObject("S3").addComponent<Slot>();
    slot.ensureInitialised();
    slot.CardIndex = 17; // a start card laid before the cell's own first activation
    // The frame triggers the activation. If that initialised the cell again, CardIndex would fall
    // back to -1 and the card would be lost.
    runner.frame();
    EXPECT_EQ(slot.SlotId, 3);
    EXPECT_EQ(slot.CardIndex, 17);
}

} // namespace
