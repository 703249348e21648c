/*
 * Checks which graphics a screen point hits, in what order, and how canvas groups combine up the
 * tree. The parameterised suite builds the same tree for each table row, lets the row change it,
 * then compares the names from hitNames, topmost first, with the row's list. Separate tests cover
 * the order between two canvases and the alpha and interactable values of nested groups.
 */
#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

// Two overlapping 100 x 100 images inside a 300 x 300 Holder: Back at the
// centre and Front, drawn above it, 20 pixels up and right.
struct Scene {
    SceneObject* holder;
    SceneObject* back;
    SceneObject* front;
    Canvas* canvas;
};

// The change runs on the finished scene, just before the raycast. An empty expected list means
// nothing may be hit.
struct BlockingCase {
    const char* what;
    std::function<void(Scene&)> change;
    std::vector<std::string> expected;
    Vec2 point{360, 640}; // on both images
};
// Names the case in test lists and failure messages.
void PrintTo(const BlockingCase& c, std::ostream* os) { *os << c.what; }

// Front is centred at (380, 660) and reaches (430, 710), while Back ends at (410, 690), so this
// point lies on Front alone.
const Vec2 kFrontOnly{420, 700};

const BlockingCase kCases[] = {
    {"later sibling above", [](Scene&) {}, {"Front", "Back"}},
    {"sibling order decides", [](Scene& s) { s.back->setAsLastSibling(); }, {"Back", "Front"}},
    {"hidden object", [](Scene& s) { s.front->setActive(false); }, {"Back"}},
    {"hidden ancestor", [](Scene& s) { s.holder->setActive(false); }, {}},
    {"raycast target off", [](Scene& s) { s.front->getComponent<Image>()->raycastTarget = false; }, {"Back"}},
    {"graphic disabled", [](Scene& s) { s.front->getComponent<Image>()->setEnabled(false); }, {"Back"}},
    {"group on the object stops blocking",
     [](Scene& s) { s.front->addComponent<CanvasGroup>().blocksRaycasts = false; },
     {"Back"}},
    {"group on an ancestor stops blocking",
     [](Scene& s) { s.holder->addComponent<CanvasGroup>().blocksRaycasts = false; },
     {}},
    {"a group ignoring its parents escapes them",
     [](Scene& s) {
         s.holder->addComponent<CanvasGroup>().blocksRaycasts = false;
         // Front's own group still blocks by default, so cutting it off from Holder's group brings
         // Front back. Back stays under Holder's group and is not hit.
         s.front->addComponent<CanvasGroup>().ignoreParentGroups = true;
     },
     {"Front"}},
    {"disabled group has no effect",
     [](Scene& s) {
         auto& g = s.holder->addComponent<CanvasGroup>();
         g.blocksRaycasts = false;
         g.setEnabled(false);
     },
     {"Front", "Back"}},
    {"no mask: the point is on Front",
     [](Scene& s) {
         // Holder now spans 355..365 by 635..645, but its children keep their place and size
         // because their anchors are centred. This row is the baseline for the next one: without a
         // Mask, a point outside Holder still hits Front.
         s.holder->getComponent<RectTransform>()->sizeDelta = {10, 10};
     },
     {"Front"},
     kFrontOnly},
    {"mask clips outside its rect",
     [](Scene& s) {
         s.holder->getComponent<RectTransform>()->sizeDelta = {10, 10};
         s.holder->addComponent<Mask>();
     },
     {},
     kFrontOnly},
    {"mask keeps what lies inside it",
     [](Scene& s) {
         s.holder->getComponent<RectTransform>()->sizeDelta = {10, 10};
         s.holder->addComponent<Mask>();
     },
     {"Front", "Back"}},
    {"a copy of the tree keeps its mask",
     [](Scene& s) {
         s.holder->getComponent<RectTransform>()->sizeDelta = {10, 10};
         s.holder->addComponent<Mask>();
         s.holder->engine().instantiate(*s.holder, s.holder->parent());
         // With the original gone, the result comes from the copy alone, and a copy without the
         // Mask would report Front here. The Scene pointers to the original tree must not be used
         // after this.
         s.holder->engine().destroy(*s.holder);
     },
     {},
     kFrontOnly},
    {"a copy of the tree keeps its group",
     [](Scene& s) {
         s.front->addComponent<CanvasGroup>().blocksRaycasts = false;
         s.holder->engine().instantiate(*s.holder, s.holder->parent());
         s.holder->engine().destroy(*s.holder);
     },
     {"Back"}},
    {"canvas disabled", [](Scene& s) { s.canvas->setEnabled(false); }, {}},
    {"graphic outside any canvas", [](Scene& s) { s.holder->setParent(nullptr); }, {}},
};

class RaycastBlocking : public UiFixture, public ::testing::WithParamInterface<BlockingCase> {};

TEST_P(RaycastBlocking, TopmostFirstAndOnlyBlockingGraphics) {
    Scene s;
    // Holder has no Image, so it is not a raycast hit itself.
    s.holder = &element("Holder", nullptr, {0, 0}, {300, 300}, false);
    s.back = &element("Back", s.holder, {0, 0}, {100, 100});
    s.front = &element("Front", s.holder, {20, 20}, {100, 100});
    s.canvas = canvas_;
    GetParam().change(s);
    EXPECT_EQ(hitNames(GetParam().point), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastBlocking, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return caseName(tp.param.what); });

TEST_F(UiFixture, CanvasesRaycastBySortingOrderThenHierarchy) {
    SceneObject& a = element("A", nullptr, {0, 0}, {100, 100});
    SceneObject& second = engine_.createObject("Second");
    auto& secondCanvas = second.addComponent<Canvas>();
    SceneObject& b = engine_.createObject("B", &second);
    b.addComponent<RectTransform>().sizeDelta = {100, 100};
    b.addComponent<Image>();
    // B was given no anchored position, so the test stops here unless B really overlaps A at the
    // tested point.
    ASSERT_EQ(b.position().xy(), (Vec2{360, 640}));

    EXPECT_EQ(hitNames({360, 640}), (std::vector<std::string>{"B", "A"})) << "equal order: later canvas on top";
    secondCanvas.sortingOrder = -1;
    EXPECT_EQ(hitNames({360, 640}), (std::vector<std::string>{"A", "B"}));
    (void)a;
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesUpToAGroupIgnoringItsParents) {
    SceneObject& outer = element("Outer", nullptr, {0, 0}, {10, 10}, false);
    SceneObject& middle = element("Middle", &outer, {0, 0}, {10, 10}, false);
    SceneObject& inner = element("Inner", &middle, {0, 0}, {10, 10}, false);
    outer.addComponent<CanvasGroup>().alpha = 0.5f;
    auto& mid = middle.addComponent<CanvasGroup>();
    mid.alpha = 0.5f;
    mid.interactable = false;
    EXPECT_FLOAT_EQ(effectiveGroupAlpha(inner), 0.25f);
    EXPECT_FALSE(groupsInteractable(inner));
    mid.ignoreParentGroups = true;
    // Before, Inner had 0.5 * 0.5 = 0.25 from both groups. Ignoring parents drops Outer's factor
    // but keeps Middle's own values, so alpha becomes 0.5 and Inner stays non-interactable.
    EXPECT_FLOAT_EQ(effectiveGroupAlpha(inner), 0.5f);
    EXPECT_TRUE(groupsInteractable(outer));
    EXPECT_FALSE(groupsInteractable(inner));
}

} // namespace
} // namespace uitest
