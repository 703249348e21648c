/*
 * Checks how RectTransform turns anchors, pivot, sizeDelta and anchored position into a local
 * position, a size and a screen rectangle. A table covers the conversion in both directions under
 * a 200 x 100 parent. Further tests follow canvases through a change of screen size, try the size
 * and stretch helpers, and test points against rotated and scaled rectangles. Changes of screen
 * size are followed by a frame before the results are read.
 */
#include <cmath>

#include "ui_fixture.h"

namespace uitest {
namespace {

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct PlacementCase {
    const char* name;
    // The size is the anchor span plus sizeDelta. The local position runs from the parent's pivot
    // to the point the child's pivot picks within the anchor span, plus anchoredPosition. In
    // "stretched row, left pivot" the span is 200 x 0, so the size is (200 - 40, 0 + 30) = (160,
    // 30), and x is -100 + 20 = -80.
    Vec2 parentPivot, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectedLocal, expectedSize;
};
// Names the case in test lists and failure messages.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// The parent is 200 x 100.
const PlacementCase kPlacements[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, 20}, {10, 20}, {40, 20}},
    {"lower-left corner", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {40, 20}, {5, 5}, {-95, -45}, {40, 20}},
    {"upper-right corner", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}, {95, 45}, {40, 20}},
    {"stretched with margins", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {0, 0}, {180, 90}},
    {"stretched row, left pivot",
     {0.5f, 0.5f},
     {0, 0.5f},
     {1, 0.5f},
     {0, 0.5f},
     {-40, 30},
     {20, 0},
     {-80, 0},
     {160, 30}},
    {"parent pivot lower-left",
     {0, 0},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 10},
     {0, 0},
     {100, 50},
     {10, 10}},
};

class RectPlacement : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, AnchoredPositionMapsToLocalPositionAndBack) {
    const PlacementCase& c = GetParam();
    SceneObject& parent = element("Parent", nullptr, {0, 0}, {200, 100}, false);
    parent.getComponent<RectTransform>()->pivot = c.parentPivot;
    SceneObject& child = engine_.createObject("Child", &parent);
    auto& rt = child.addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    // A z other than zero is set first, to show that setAnchoredPosition writes x and y only.
    child.setLocalPosition({0, 0, 7});
    // This comes after the anchors, pivot and size, because it converts to a local position using
    // the values in force at the call.
    rt.setAnchoredPosition(c.anchoredPosition);

    expectNear(child.localPosition().xy(), c.expectedLocal, "local position");
    EXPECT_EQ(child.localPosition().z, 7) << "z is kept";
    expectNear(rt.size(), c.expectedSize, "size");
    expectNear(rt.anchoredPosition(), c.anchoredPosition, "round trip");

    // The local position stays the truth: moving the object moves the anchored position.
    child.setLocalPosition(child.localPosition() + Vec3{3, -4, 0});
    expectNear(rt.anchoredPosition(), c.anchoredPosition + Vec2{3, -4}, "after a move");
}

INSTANTIATE_TEST_SUITE_P(Cases, RectPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& tp) { return caseName(tp.param.name); });

TEST_F(UiFixture, CanvasCoversTheScreenAndNestedRectsLandInScreenPixels) {
    auto& canvasRt = *canvasObject_->getComponent<RectTransform>();
    expectNear(canvasObject_->position().xy(), {360, 640}, "canvas centre");
    expectNear(canvasRt.size(), {720, 1280}, "canvas size");

    // A panel with 20-pixel margins, and a 50 x 30 badge in its upper-right corner.
    SceneObject& panel = engine_.createObject("Panel", canvasObject_);
    auto& prt = panel.addComponent<RectTransform>();
    prt.setAnchorsStretch();
    // The margins go in after setAnchorsStretch, which makes the rectangle fill its parent and so
    // would undo them. A sizeDelta of -40 takes 20 pixels from each side.
    prt.sizeDelta = {-40, -40};
    SceneObject& badge = engine_.createObject("Badge", &panel);
    auto& brt = badge.addComponent<RectTransform>();
    brt.anchorMin = brt.anchorMax = brt.pivot = {1, 1};
    brt.sizeDelta = {50, 30};
    brt.setAnchoredPosition({0, 0});
    // The panel ends at (700, 1260), so a 50 x 30 badge hanging from that corner starts at (650,
    // 1230).
    EXPECT_EQ(brt.screenRect(), (Rect{650, 1230, 50, 30}));

    // When the screen changes, the badge keeps its anchored position and so
    // follows the corner.
    engine_.setScreenSize({1000, 800});
    runner_.frame();
    // The panel now ends at (980, 780), which puts the badge at (930, 750).
    EXPECT_EQ(brt.screenRect(), (Rect{930, 750, 50, 30}));
    expectNear(brt.anchoredPosition(), {0, 0}, "anchored position kept");
}

TEST_F(UiFixture, EveryLiveRootCanvasFollowsTheScreenWhateverCameAndWent) {
    // A canvas that was destroyed, one made afterwards, one whose object was
    // inactive when made, one whose canvas is switched off, and one below
    // another canvas (part of the outer tree, never placed on its own).
    auto canvasOn = [&](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
        SceneObject& o = engine_.createObject(name, parent);
        o.addComponent<RectTransform>();
        o.addComponent<Canvas>();
        return o;
    };
    engine_.destroy(canvasOn("Gone"));
    runner_.frame();
    SceneObject& later = canvasOn("Later");
    SceneObject& hidden = engine_.createObject("Hidden");
    // The object is switched off before it gets its components, so its Canvas is added while
    // inactive.
    hidden.setActive(false);
    hidden.addComponent<RectTransform>();
    hidden.addComponent<Canvas>();
    SceneObject& off = canvasOn("Off");
    // No frame has run since this canvas was made, yet the test expects 720 x 1280 from it later,
    // so it must have measured the screen when it was added.
    off.getComponent<Canvas>()->setEnabled(false);
    SceneObject& inner = canvasOn("Inner", &later);
    inner.getComponent<RectTransform>()->sizeDelta = {10, 10};

    engine_.setScreenSize({1000, 800});
    runner_.frame();
    // Hidden was inactive during the resize and has to catch up once it is shown.
    hidden.setActive(true);
    runner_.frame();
    for (SceneObject* o : {canvasObject_, &later, &hidden}) {
        expectNear(o->getComponent<RectTransform>()->size(), {1000, 800}, o->name().c_str());
        expectNear(o->position().xy(), {500, 400}, o->name().c_str());
    }
    expectNear(off.getComponent<RectTransform>()->size(), {720, 1280}, "switched-off canvas is left as it was");
    expectNear(inner.getComponent<RectTransform>()->size(), {10, 10}, "a nested canvas keeps its own rectangle");
}

TEST_F(UiFixture, SetSizeAndStretchHelpers) {
    SceneObject& parent = element("Parent", nullptr, {0, 0}, {200, 100}, false);
    SceneObject& child = engine_.createObject("Child", &parent);
    auto& rt = child.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 1};
    // The anchors span 100 x 100 of the parent, so setSize has to store 150 - 100 = 50 and 40 -
    // 100 = -60 in sizeDelta.
    rt.setSize({150, 40});
    expectNear(rt.size(), {150, 40}, "setSize with stretched anchors");
    expectNear(rt.sizeDelta, {50, -60}, "sizeDelta");

    rt.pivot = {0.2f, 0.7f};
    // An off-centre pivot and the sizeDelta left from above must not matter: the result has to
    // equal the parent's rectangle.
    rt.setAnchorsStretch();
    EXPECT_EQ(rt.screenRect(), parent.getComponent<RectTransform>()->screenRect());
}

struct ContainsCase {
    const char* what;
    float degrees;
    Vec3 scale;
    Vec2 point; // relative to the element's centre
    bool inside;
};

// The 45 degree rows tell an exact test from one on the bounding box, whose half-width is (50 +
// 10) * 0.707, about 42.4. The point (40, -40) is inside that box but about 56.6 from the centre
// across the bar, whose half-thickness is 10. The point (30, 30) is about 42.4 along the bar,
// within its half-length of 50.
TEST_F(UiFixture, ContainsScreenPointIsExactForRotatedAndScaledRects) {
    // 100 x 20, centred at (360, 640).
    const ContainsCase cases[] = {
        {"unrotated, inside the long side", 0, {1, 1, 1}, {45, 0}, true},
        {"unrotated, beyond the short side", 0, {1, 1, 1}, {0, 15}, false},
        {"quarter turn swaps the sides", 90, {1, 1, 1}, {0, 45}, true},
        {"quarter turn, old long side", 90, {1, 1, 1}, {45, 0}, false},
        {"45 degrees, on the diagonal", 45, {1, 1, 1}, {30, 30}, true},
        {"45 degrees, corner of the bounding box", 45, {1, 1, 1}, {40, -40}, false},
        {"doubled", 0, {2, 2, 1}, {95, 15}, true},
        {"halved", 0, {0.5f, 0.5f, 1}, {30, 0}, false},
        {"zero scale holds nothing", 0, {0, 0, 1}, {0, 0}, false},
    };
    SceneObject& o = element("Bar", nullptr, {0, 0}, {100, 20});
    auto& rt = *o.getComponent<RectTransform>();
    for (const auto& c : cases) {
        // One object serves all rows, so both rotation and scale are set each time and nothing
        // carries over.
        o.setLocalEulerAngles({0, 0, c.degrees});
        o.setLocalScale(c.scale);
        EXPECT_EQ(rt.containsScreenPoint(Vec2{360, 640} + c.point), c.inside) << c.what;
    }
    // The last row left the scale at zero.
    o.setLocalScale({1, 1, 1});
    o.setLocalEulerAngles({0, 0, 90});
    // For a turned element screenRect gives the upright bounds, so 100 x 20 becomes 20 x 100.
    const Rect r = rt.screenRect();
    EXPECT_NEAR(r.width, 20, 1e-3f);
    EXPECT_NEAR(r.height, 100, 1e-3f);
}

} // namespace
} // namespace uitest
