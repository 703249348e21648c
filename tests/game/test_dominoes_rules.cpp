// The dominoes rules that need no table: the turn of a tile laid on a cell,
// and the reading of a face's two numbers from its sprite name.
#include <string>

#include <gtest/gtest.h>

#include "game/prototypes/dominoes/BoardObject.h"
#include "game/prototypes/dominoes/DominozManager.h"

namespace {

struct FlipCase {
    int cell;
    Algin mark;
    bool at90;
    bool topFits;
    float flip;
};

TEST(DominoesFlip, FollowsTheEndTheMarkAndTheCellsTurn) {
    const FlipCase cases[] = {
        // The centre never turns its tile.
        {17, Algin::DOWN, true, true, 0},
        {17, Algin::UP, false, false, 0},
        // Low end, top half fits: DOWN turns it, otherwise the cell's turn decides.
        {16, Algin::DOWN, false, true, 180},
        {16, Algin::BOTHE, true, true, 180},
        {16, Algin::UP, false, true, 0},
        // Low end, bottom half fits: only UP turns it, and only off 90.
        {10, Algin::UP, true, false, 0},
        {10, Algin::UP, false, false, 180},
        {10, Algin::DOWN, false, false, 0},
        // High end, top half fits: only DOWN turns it, and only off 90.
        {18, Algin::DOWN, true, true, 0},
        {18, Algin::DOWN, false, true, 180},
        {18, Algin::BOTHE, false, true, 0},
        // High end, bottom half fits: UP turns it, otherwise the cell's turn decides.
        {30, Algin::UP, false, false, 180},
        {30, Algin::BOTHE, true, false, 180},
        {30, Algin::DOWN, false, false, 0},
    };
    for (const FlipCase& c : cases)
        EXPECT_EQ(BoardObject::flipFor(c.cell, c.mark, c.at90, c.topFits), c.flip)
            << "cell " << c.cell << " mark " << static_cast<int>(c.mark) << " at90 " << c.at90 << " topFits "
            << c.topFits;
}

TEST(DominoesFaceName, IsTwoDecimalNumbersJoinedByAnUnderscore) {
    struct Case {
        std::string name;
        bool ok;
        int top, bottom;
    };
    const Case cases[] = {
        {"6_3", true, 6, 3},   {"0_0", true, 0, 0},
        {"12_5", true, 12, 5}, {"6", false, 0, 0},
        {"_3", false, 0, 0},   {"6_", false, 0, 0},
        {"a_3", false, 0, 0},  {"6_3x", false, 0, 0},
        {"", false, 0, 0},     {"99999999999_1", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t top = -7, bottom = -7;
        EXPECT_EQ(DominozManager::parseFace(c.name, top, bottom), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(top, c.top) << c.name;
            EXPECT_EQ(bottom, c.bottom) << c.name;
        }
    }
}

} // namespace
