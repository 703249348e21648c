// The dominoes scene's designer data: its place in the catalogue, the names
// tools rely on, and a chain whose cells turn every laid tile so that its
// matching half meets the tile it joins.
#include <cmath>
#include <string>

#include "engine/ui/rect_transform.h"
#include "dominoes_fixture.h"

namespace dominoestest {
namespace {

// Distance in the plane; z is ignored.
float gapBetween(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(DominoesTable, IsRegisteredAsDominoesWithItsNamedObjects) {
    EXPECT_EQ(engine_->activeSceneIndex(), scenes::kDominoesSceneIndex);
    EXPECT_EQ(engine_->activeSceneName(), "dominoes");
    EXPECT_EQ(manager().GameInfo->gameObject().name(), "GameInfo");
    EXPECT_EQ(manager().Prefab->name(), "Prefab");
    // Checked before the loop because board(i) is then asked for every chain cell.
    ASSERT_EQ(manager().Board.size(), static_cast<std::size_t>(scenes::kDominoesChainCells));
    for (int i = 0; i < scenes::kDominoesChainCells; ++i)
        EXPECT_EQ(board(i).gameObject().name(), "Board" + std::to_string(i));
    for (int seat = 0; seat < DominozManager::kSeats; ++seat)
        EXPECT_EQ(manager().DominozParent[static_cast<std::size_t>(seat)]->name(), "Hand" + std::to_string(seat));
    // A double-six set has 28 tiles. Each face needs pixels and a name that parseFace accepts; the
    // parsed numbers themselves are not compared.
    ASSERT_EQ(manager().DSprites.size(), 28u);
    for (const auto& face : manager().DSprites) {
        ASSERT_TRUE(face->texture && face->texture->hasPixels()) << face->name;
        std::int32_t top = 0, bottom = 0;
        EXPECT_TRUE(DominozManager::parseFace(face->name, top, bottom)) << face->name;
    }
}

TEST_F(DominoesTable, EveryCellTurnsTheMatchingHalfTowardTheTileItJoins) {
    for (int i = 0; i < scenes::kDominoesChainCells; ++i) {
        // The centre tile is laid first and joins nothing, so it is checked separately below.
        if (i == DominozManager::kCentreCell) continue;
        BoardObject& cell = board(i);
        // The chain grows outward from the centre: a cell below it joins the next higher number, a
        // cell above it the next lower.
        const engine::Vec3 previous = board(i < DominozManager::kCentreCell ? i + 1 : i - 1).gameObject().position();
        const bool at90 = std::fabs(cell.gameObject().localEulerAngles().z - 90.0f) < 0.5f;
        for (bool topFits : {true, false}) {
            SCOPED_TRACE("cell " + std::to_string(i));
            // A probe tile on the cell, turned as laying would turn it.
            engine::SceneObject& probe = engine_->createObject("Probe", &cell.gameObject());
            // The turn is local to the cell, so it adds to the cell's own rotation, as at90 takes
            // into account.
            probe.setLocalEulerAngles({0, 0, BoardObject::flipFor(i, cell.Myalgin, at90, topFits)});
            // A quarter of the tile's height from its middle is the centre of one half.
            const float halfOffset = scenes::kDominoTileSize.y / 4;
            const engine::Vec3 top = probe.transformPoint({0, halfOffset, 0});
            const engine::Vec3 bottom = probe.transformPoint({0, -halfOffset, 0});
            const engine::Vec3 matching = topFits ? top : bottom, other = topFits ? bottom : top;
            // Only which half is nearer matters, so the check also holds where the chain turns a
            // corner.
            EXPECT_LT(gapBetween(matching, previous), gapBetween(other, previous))
                << "cell " << i << " topFits " << topFits;
            // Removed on every pass, so that no probe stays behind on the cell.
            engine_->destroy(probe);
        }
    }
    // The centre sends its top number to the low end and its bottom number to the high end.
    engine::SceneObject& centre = board(DominozManager::kCentreCell).gameObject();
    const engine::Vec3 top = centre.transformPoint({0, 20, 0});
    EXPECT_LT(gapBetween(top, board(16).gameObject().position()), gapBetween(top, board(18).gameObject().position()));
}

TEST_F(DominoesTable, CellsDoNotOverlapAndStayOnTheTable) {
    // Table and cells are compared as screen rectangles, with half a unit of slack for rounding.
    const engine::Rect table = manager().slots->getComponent<engine::RectTransform>()->screenRect();
    std::vector<engine::Rect> rects;
    for (int i = 0; i < scenes::kDominoesChainCells; ++i) {
        const engine::Rect r = board(i).gameObject().getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, table.x - 0.5f) << i;
        EXPECT_GE(r.y, table.y - 0.5f) << i;
        EXPECT_LE(r.x + r.width, table.x + table.width + 0.5f) << i;
        EXPECT_LE(r.y + r.height, table.y + table.height + 0.5f) << i;
        for (std::size_t j = 0; j < rects.size(); ++j) {
            const engine::Rect& o = rects[j];
            // Two cells are apart if they are separated on at least one axis. With the slack, a
            // cell spanning 0 to 40 may have a neighbour starting at 39.6, but not at 39.
            const bool apart = r.x + r.width <= o.x + 0.5f || o.x + o.width <= r.x + 0.5f ||
                               r.y + r.height <= o.y + 0.5f || o.y + o.height <= r.y + 0.5f;
            EXPECT_TRUE(apart) << "cells " << j << " and " << i;
        }
        // Added after the comparison, so a cell is never tested against itself and each pair is
        // tested once.
        rects.push_back(r);
    }
}

} // namespace
} // namespace dominoestest
