/*
 * Checks where row and column layout groups put their children, what makes them lay out again and
 * how a column fits its length. The fixtures build a container with children, run a frame so that
 * the layout takes place, and read local positions measured from the container's centre. A layout
 * pass overwrites positions set by hand, but it runs when the child set changes, the container is
 * shown again or the group is marked dirty, not in each frame.
 */
#include "ui_fixture.h"

namespace uitest {
namespace {

struct RowCase {
    const char* what;
    bool vertical;
    Alignment alignment;
    bool expandMain;
    std::vector<float> expectedMain; // child centres along the row, from the container's centre
    // Child centre on the other axis, the same for the three children: 200 - 5 - 25 = 170 at the
    // top of a row.
    float expectedCross;
};
// Names the case in test lists and failure messages.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.what; }

// A 400 x 400 container with left and top padding 5, spacing 10 and three
// 50 x 50 children.
const RowCase kRows[] = {
    {"upper left", false, Alignment::UpperLeft, false, {-170, -110, -50}, 170},
    {"centred", false, Alignment::MiddleCenter, false, {-57.5f, 2.5f, 62.5f}, -2.5f},
    {"lower right", false, Alignment::LowerRight, false, {55, 115, 175}, -175},
    {"expanded cells, upper left", false, Alignment::UpperLeft, true, {-170, -35, 100}, 170},
    {"expanded cells, centred", false, Alignment::MiddleCenter, true, {-132.5f, 2.5f, 137.5f}, -2.5f},
    {"column, upper left", true, Alignment::UpperLeft, false, {170, 110, 50}, -170},
};

class RowLayout : public UiFixture, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayout, PlacesActiveChildrenInOrder) {
    const RowCase& c = GetParam();
    SceneObject& box = element("Box", nullptr, {0, 0}, {400, 400}, false);
    // Both branches are cast to the base type because a conditional expression needs one common
    // type.
    LayoutGroup& g = c.vertical ? static_cast<LayoutGroup&>(box.addComponent<VerticalLayoutGroup>())
                                : static_cast<LayoutGroup&>(box.addComponent<HorizontalLayoutGroup>());
    // The order is left, right, top, bottom. Packed from the left, the first centre is -200 + 5 +
    // 25 = -170 and the next follows 50 + 10 further on.
    g.padding = {5, 0, 5, 0};
    g.spacing = 10;
    g.childAlignment = c.alignment;
    // Expansion is set on the main axis alone. It splits the 395 px left after padding into three
    // cells of (395 - 20) / 3 = 125 px, so centres lie 135 apart: -170, -35, 100.
    g.childForceExpandWidth = c.vertical ? false : c.expandMain;
    g.childForceExpandHeight = c.vertical ? c.expandMain : false;
    std::vector<SceneObject*> kids;
    // The children start away from their expected places, so a layout that did nothing cannot
    // pass.
    for (int i = 0; i < 3; ++i) kids.push_back(&element("K" + std::to_string(i), &box, {300, 300}, {50, 50}));
    // An inactive child must take no cell; counting it would shift the centred and expanded cases.
    element("Hidden", &box, {300, 300}, {50, 50}).setActive(false);
    runner_.frame();
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = kids[i]->localPosition().xy();
        // For a column x and y are swapped, so one table serves both directions.
        expectAt(c.vertical ? Vec2{p.y, p.x} : p, {c.expectedMain[i], c.expectedCross});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowLayout, ::testing::ValuesIn(kRows),
                         [](const auto& tp) { return caseName(tp.param.what); });

// Three 50 x 50 children in a 300 x 50 row, packed from the left.
class RelayoutTriggers : public UiFixture {
protected:
    RelayoutTriggers() {
        row_ = &element("Row", nullptr, {0, 0}, {300, 50}, false);
        auto& g = row_->addComponent<HorizontalLayoutGroup>();
        g.childForceExpandWidth = false;
        group_ = &g;
        for (int i = 0; i < 3; ++i) kids_.push_back(&element("K" + std::to_string(i), row_, {0, 0}, {50, 50}));
        // The first layout happens here and leaves the centres at -125, -75 and -25: the left edge
        // -150 plus 25, then steps of 50.
        runner_.frame();
    }
    // The index is the order of creation and stays with the object when siblings are reordered.
    float x(int i) const { return kids_[i]->localPosition().x; }

    SceneObject* row_;
    LayoutGroup* group_;
    std::vector<SceneObject*> kids_;
};

TEST_F(RelayoutTriggers, ManualMovesStickUntilTheChildSetChanges) {
    ASSERT_FLOAT_EQ(x(1), -75);
    kids_[1]->setLocalPosition({123, 45, 0});
    runner_.frames(3);
    EXPECT_FLOAT_EQ(x(1), 123) << "a moved child is not pulled back every frame";

    kids_[0]->setActive(false);
    runner_.frame();
    // Child 1 takes the first slot, which also overwrites the position set by hand.
    EXPECT_FLOAT_EQ(x(1), -125) << "deactivating a sibling lays out again";
    EXPECT_FLOAT_EQ(x(2), -75);

    kids_[0]->setActive(true);
    runner_.frame();
    EXPECT_FLOAT_EQ(x(0), -125);
    EXPECT_FLOAT_EQ(x(2), -25);

    // Moved off its slot first, so the value checked below can only come from a new layout.
    kids_[2]->setLocalPosition({99, 0, 0});
    kids_[1]->setParent(nullptr);
    runner_.frame();
    EXPECT_FLOAT_EQ(x(2), -75) << "a child leaving lays out again";

    kids_[1]->setParent(row_, false);
    kids_[1]->setAsFirstSibling();
    runner_.frame();
    EXPECT_FLOAT_EQ(x(1), -125) << "a child arriving, placed first";
    EXPECT_FLOAT_EQ(x(0), -75);

    kids_[0]->setLocalPosition({7, 0, 0});
    runner_.frame();
    EXPECT_FLOAT_EQ(x(0), 7);
    // Nothing in the child set changed, so without this call the hand-set 7 would stay.
    group_->markDirty();
    runner_.frame();
    EXPECT_FLOAT_EQ(x(0), -75);
}

TEST_F(RelayoutTriggers, ShowingTheContainerAgainLaysOutAfresh) {
    kids_[2]->setLocalPosition({1000, 1000, 0});
    row_->setActive(false);
    runner_.frame();
    row_->setActive(true);
    runner_.frame();
    EXPECT_FLOAT_EQ(x(2), -25);
}

// A column that fits its length to its children: 5 px padding above and
// below, 10 px spacing, 50 px tall children.
class FittedColumn : public UiFixture {};

TEST_F(FittedColumn, TakesTheLengthOfItsActiveChildrenAndKeepsItsCentre) {
    SceneObject& column = element("Column", nullptr, {0, 0}, {200, 400}, false);
    auto& g = column.addComponent<VerticalLayoutGroup>();
    g.padding = {0, 0, 5, 5};
    g.spacing = 10;
    g.childAlignment = Alignment::UpperCenter;
    g.childForceExpandWidth = false;
    g.childForceExpandHeight = false;
    g.fitToChildren = true;
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(&element("K" + std::to_string(i), &column, {0, 0}, {50, 50}));
    // Read before the layout, since the height shrinks from 400 to 180 and the centre must not
    // move with it.
    const float centre = column.position().y;
    runner_.frame();
    auto* rt = column.getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->size().y, 5 + 3 * 50 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(rt->size().x, 200) << "the other axis is left alone";
    EXPECT_FLOAT_EQ(column.position().y, centre);
    // The fitted height is 180, so the top edge is at 90 and the first centre at 60.
    EXPECT_FLOAT_EQ(kids[0]->localPosition().y, 90.0f - 5 - 25) << "the first child sits under the top padding";

    kids[1]->setActive(false);
    runner_.frame();
    EXPECT_FLOAT_EQ(rt->size().y, 5 + 2 * 50 + 10 + 5);
    // With two children the height is 120. The third child moves into the second slot, with its
    // centre at 60 - 90 = -30.
    EXPECT_FLOAT_EQ(kids[2]->localPosition().y, 60.0f - 5 - 25 - 10 - 50) << "the rest closes up";
}

} // namespace
} // namespace uitest
