// A scoring line on the real match scene: exactly its three cards are
// outlined, and its pop-up stands beside the line, on the board and clear of
// the line's own cards, whichever way the line runs and wherever it lies.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "match_fixture.h"

namespace scenetest {
namespace {

// The object must carry a RectTransform, because the component is used without a null check.
engine::Rect rectOf(const engine::SceneObject& object) {
    return object.getComponent<engine::RectTransform>()->screenRect();
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to 10
// and 10 to 20 fail at 10 < 10.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each edge may stick out by half a unit, so rounding in the layout does not fail the check.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The gap between two rectangles (0 when they touch or overlap).
float gap(const engine::Rect& a, const engine::Rect& b) {
    // On one axis at most one of the two differences is positive, and the 0 covers spans that meet
    // or overlap. Gaps of 3 across and 4 up give a distance of 5.
    const float dx = std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.0f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::hypot(dx, dy);
}

struct LineCase {
    const char* name;
    int cells[3]; // the last one is where the card is placed
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScoringLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScoringLine, IsOutlinedAndLabelledBesideItself) {
    MatchHarness h({.players = 2, .computer = false, .combo = true});
    Zandri::ZandriManager& m = h.match();
    // An empty cell has index -1 and no card. Both are cleared, so that the start cards cannot
    // join the line or add one of their own.
    for (auto& slot : m.Slots) {
        slot->CardIndex = -1;
        slot->card.reset();
    }
    // Three sevens make a trail; nothing else lies on the board.
    std::vector<Zandri::CardsPtr> sevens;
    // The deck holds a seven in each of the four suits; the first three found are used.
    for (const auto& card : m.Deck)
        if (card->cardvalue == 7) sevens.push_back(card);
    const std::set<int> line(std::begin(GetParam().cells), std::end(GetParam().cells));
    // The cards are written straight into the cell records, with no drag and no turn played. The
    // last cell then goes to CheckForScore as the one just filled.
    for (int k = 0; k < 3; ++k) {
        Slot& cell = *m.Slots[static_cast<std::size_t>(GetParam().cells[k])];
        cell.card = sevens[static_cast<std::size_t>(k)];
        cell.CardIndex = cell.card->cardindex;
    }
    m.CheckForScore(GetParam().cells[2]);

    const engine::Rect board = rectOf(*m.BoardParent);
    // The second pass runs only the remaining 1.7 s, so the checks fall at 0.2 s and 1.9 s of the
    // run: soon after the highlight appears, and just before its 2 s at normal speed are over.
    for (float at : {0.2f, 1.9f}) {
        h.runner().runFor(at - (at > 1 ? 0.2f : 0.0f), 0.05f);
        SCOPED_TRACE(at);
        ASSERT_EQ(m.txtScoreAnimation->text, "Trail +100");
        for (int i = 0; i < 49; ++i) {
            const engine::SceneObject& dummy = m.DummyCards[static_cast<std::size_t>(i)]->gameObject();
            const engine::SceneObject* outline = dummy.child(0);
            ASSERT_NE(outline, nullptr);
            // The check covers all 49 cells, so a stray outline fails as surely as a missing one.
            // It asks for activity in the hierarchy because an outline under a hidden parent would
            // not be seen.
            EXPECT_EQ(outline->activeInHierarchy(), line.count(i) == 1) << i;
        }
        const engine::Rect popup = rectOf(m.txtScoreAnimation->gameObject());
        EXPECT_TRUE(inside(popup, board));
        // The pop-up must clear all three cells but needs to be close to only one of them, so the
        // smallest gap is kept.
        float nearest = 1e9f;
        for (int c : line) {
            const engine::Rect cell = rectOf(m.Slots[static_cast<std::size_t>(c)]->gameObject());
            EXPECT_FALSE(overlaps(popup, cell)) << "covers cell " << c;
            nearest = std::min(nearest, gap(popup, cell));
        }
        EXPECT_LT(nearest, 40.0f) << "stands beside its line";
    }
}

// With seven cells to a row, a step of 1 runs along a row, 7 down a column, 8 down to the right
// and 6 down to the left; 6, 12, 18 therefore starts in the top right corner. The cases hug edges
// and corners, where a pop-up has the least room beside its line.
INSTANTIATE_TEST_SUITE_P(Lines, ScoringLine,
                         ::testing::Values(LineCase{"top_row", {0, 1, 2}}, LineCase{"middle_row", {22, 23, 24}},
                                           LineCase{"bottom_row", {46, 47, 48}}, LineCase{"left_column", {0, 7, 14}},
                                           LineCase{"right_column", {20, 27, 34}},
                                           LineCase{"middle_column", {17, 24, 31}},
                                           LineCase{"diagonal_top_left", {0, 8, 16}},
                                           LineCase{"diagonal_bottom_right", {32, 40, 48}},
                                           LineCase{"anti_diagonal_top_right", {6, 12, 18}},
                                           LineCase{"anti_diagonal_bottom_left", {30, 36, 42}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace scenetest
