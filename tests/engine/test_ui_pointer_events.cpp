/*
 * Drives presses, moves and releases through the headless runner and checks which UI handlers
 * receive which events, in what order. Recorder, Card and Cell share one journal, so entries from
 * different objects keep their true sequence. A dragged card publishes itself in a static
 * reference, the cell reads it on drop and takes the card as a child, and the card's end-drag
 * handler then decides whether to go back. That relies on the drop arriving before the end of the
 * drag.
 */
#include <memory>

#include "ui_fixture.h"

namespace uitest {
namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes every pointer event it receives as "<object>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
    ENGINE_COMPONENT(Recorder)
public:
    explicit Recorder(Journal j) : journal(std::move(j)) {}
    Journal journal;
    // The object's name comes first, so one journal can tell several recorders apart.
    void note(const char* what) { journal->push_back(gameObject().name() + ":" + what); }
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerClick(PointerEventData&) override { note("click"); }
    void onBeginDrag(PointerEventData&) override { note("begin"); }
    void onDrag(PointerEventData&) override { note("drag"); }
    void onEndDrag(PointerEventData&) override { note("end"); }
    void onDrop(PointerEventData&) override { note("drop"); }
};

// A hand card: follows the pointer, lets the pointer through to what lies
// beneath while dragged, and goes back where it started unless a drop moved it.
class Card : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(Card)
public:
    explicit Card(Journal j, bool passThrough = true) : journal(std::move(j)), passThrough(passThrough) {}
    Journal journal;
    // When false, the card goes on catching raycasts while dragged, so the pointer finds the card
    // itself and not the cell beneath.
    bool passThrough;
    // World position, taken before the first drag event moves the card.
    Vec3 startPosition;
    Ref<SceneObject> startParent;
    // Set at begin-drag, read by Cell::onDrop and cleared at end-drag. Being static, it allows for
    // one dragged card at a time and outlives a test, so the fixture resets it.
    static inline Ref<SceneObject> beingDragged;

    // Dereferenced without a check: a Card's object needs a CanvasGroup, which the fixture adds to
    // its cards.
    CanvasGroup& group() const { return *gameObject().getComponent<CanvasGroup>(); }
    void onBeginDrag(PointerEventData&) override {
        journal->push_back(gameObject().name() + ":begin");
        startPosition = gameObject().position();
        startParent = gameObject().parent();
        beingDragged = &gameObject();
        if (passThrough) group().blocksRaycasts = false;
    }
    void onDrag(PointerEventData& data) override {
        journal->push_back(gameObject().name() + ":drag");
        // The pointer position is used directly as the world position, with z set to 0.
        gameObject().setPosition({data.position.x, data.position.y, 0});
    }
    void onEndDrag(PointerEventData&) override {
        journal->push_back(gameObject().name() + ":end");
        beingDragged.reset();
        group().blocksRaycasts = true;
        // An unchanged parent means that no drop took the card. A cell that accepted it has
        // reparented it by now, and then the position is left as it is.
        if (gameObject().parent() == startParent.get()) gameObject().setPosition(startPosition);
    }
};

// A board cell: takes the dragged card.
class Cell : public Component, public IDropHandler {
    ENGINE_COMPONENT(Cell)
public:
    explicit Cell(Journal j) : journal(std::move(j)) {}
    Journal journal;
    void onDrop(PointerEventData& data) override {
        journal->push_back(gameObject().name() + ":drop");
        // The reparenting is the whole acceptance: onEndDrag compares parents to learn of it.
        // Without a dragged Card the reference is null and the drop is ignored.
        if (SceneObject* card = Card::beingDragged.get()) card->setParent(&gameObject());
        EXPECT_TRUE(data.dragging);
    }
};

class PointerEvents : public UiFixture {
protected:
    PointerEvents() {
        // A 100 x 100 cell, and a 400 x 100 hand row at the bottom, drawn above
        // the board, with three 80 x 100 cards laid out in it.
        cell_ = &element("Cell", nullptr, {0, 200}, {100, 100});
        // journal_ is declared further down but already has its value here, because member
        // initialisers run before the constructor body.
        cell_->addComponent<Cell>(journal_);
        hand_ = &element("Hand", nullptr, {0, -500}, {400, 100}, false);
        auto& row = hand_->addComponent<HorizontalLayoutGroup>();
        row.childForceExpandWidth = false;
        row.spacing = 10;
        row.childAlignment = Alignment::MiddleCenter;
        for (const char* name : {"C0", "C1", "C2"}) {
            SceneObject& c = element(name, hand_, {0, 0}, {80, 100});
            // Card reaches for this group through group(), so it has to exist before a drag
            // begins.
            c.addComponent<CanvasGroup>();
            cards_.push_back(&c);
        }
        runner_.frame(); // lays out the hand
        Card::beingDragged.reset();
    }
    ~PointerEvents() override { Card::beingDragged.reset(); }

    std::vector<std::string> compact() const {
        // Runs of drags folded into one "x:drag*" entry.
        std::vector<std::string> out;
        for (const auto& e : *journal_) {
            // The first drag is stored bare, the second turns it into the starred form and later
            // ones match that form. Three "a:drag" entries become one "a:drag*", while a single
            // one keeps no star.
            if (e.ends_with(":drag") && !out.empty() && (out.back() == e || out.back() == e + "*"))
                out.back() = e + "*";
            else out.push_back(e);
        }
        return out;
    }

    Journal journal_ = std::make_shared<std::vector<std::string>>();
    SceneObject* hand_;
    SceneObject* cell_;
    std::vector<SceneObject*> cards_;
};

// Positions are in screen pixels here: the centre is (360, 640), so a hand 500 below it lies at y
// 140.
TEST_F(PointerEvents, HandRowIsLaidOutCentred) {
    // 3 * 80 + 2 * 10 = 260 wide, centred: card centres at -90, 0 and 90.
    for (int i = 0; i < 3; ++i) expectAt(cards_[i]->position().xy(), {360.0f - 90 + 90.0f * i, 140});
}

TEST_F(PointerEvents, DraggedCardDropsOnTheCellBeforeItsDragEnds) {
    SceneObject& card = *cards_[1];
    card.addComponent<Card>(journal_);
    const Vec2 target = screen({0, 200});
    runner_.drag(card.position().xy(), target, 6);

    EXPECT_EQ(compact(), (std::vector<std::string>{"C1:begin", "C1:drag*", "Cell:drop", "C1:end"}));
    // One drag event for each of the six steps.
    EXPECT_EQ(std::count(journal_->begin(), journal_->end(), "C1:drag"), 6);
    EXPECT_EQ(card.parent(), cell_);
    expectAt(card.position().xy(), target); // the card stays where it was let go
    EXPECT_TRUE(card.getComponent<CanvasGroup>()->blocksRaycasts);

    // The hand closes up: two cards centred.
    runner_.frame();
    // Two cards take 80 + 10 + 80 = 170 px, so their centres lie 45 px to either side of the
    // middle.
    expectAt(cards_[0]->position().xy(), {360 - 45, 140});
    expectAt(cards_[2]->position().xy(), {360 + 45, 140});
}

TEST_F(PointerEvents, CardThatKeepsBlockingCatchesItsOwnDrop) {
    SceneObject& card = *cards_[0];
    card.addComponent<Card>(journal_, /*passThrough=*/false);
    // Recorder and Card both write begin, drag and end for C0, so the test counts only the drop
    // entries.
    card.addComponent<Recorder>(journal_); // also a drop handler
    const Vec3 start = card.position();
    runner_.drag(card.position().xy(), screen({0, 200}), 3);

    const auto log = *journal_;
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cell:drop"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C0:drop"), 1) << "the card under the pointer catches it";
    EXPECT_EQ(card.parent(), hand_);
    // The parent is still the hand, so onEndDrag restores the start position.
    expectAt(card.position().xy(), start.xy()); // an unaccepted card goes back
}

TEST_F(PointerEvents, HiddenOrUntargetedCardsCannotBePickedUp) {
    cards_[0]->addComponent<Card>(journal_);
    cards_[1]->addComponent<Card>(journal_);
    // Three separate ways to be out of the pointer's reach: an image that is no raycast target, a
    // group that does not block raycasts and, further down, an inactive parent.
    cards_[0]->getComponent<Image>()->raycastTarget = false;
    cards_[1]->getComponent<CanvasGroup>()->blocksRaycasts = false;
    runner_.drag(cards_[0]->position().xy(), screen({0, 200}));
    runner_.drag(cards_[1]->position().xy(), screen({0, 200}));
    hand_->setActive(false);
    cards_[2]->addComponent<Card>(journal_);
    runner_.drag(cards_[2]->position().xy(), screen({0, 200}));
    EXPECT_TRUE(journal_->empty()) << ::testing::PrintToString(*journal_);
}

struct ThresholdCase {
    // Straight-line length of the move from the press, in pixels.
    float distance;
    bool clicks;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << "moved " << c.distance << " px: " << (c.clicks ? "a click" : "a drag");
}

class ClickOrDrag : public PointerEvents, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClickOrDrag, TenPixelsFromThePressMakeADrag) {
    SceneObject& button = element("Button", nullptr, {0, 0}, {200, 200});
    button.addComponent<Recorder>(journal_);
    const Vec2 p = screen({0, 0});
    runner_.press(p);
    // 0.6 and 0.8 form a direction of length 1, so a distance of 10 moves by (6, 8). Neither axis
    // reaches 10 alone, so the threshold must use the full length.
    runner_.move(p + Vec2{GetParam().distance * 0.6f, GetParam().distance * 0.8f});
    runner_.release(p + Vec2{GetParam().distance * 0.6f, GetParam().distance * 0.8f});
    const std::vector<std::string> click{"Button:down", "Button:up", "Button:click"};
    // Even a 60 px move, (36, 48), stays inside the 200 px button, so the button receives its own
    // drop. A drag replaces the click; up still comes before drop and end.
    const std::vector<std::string> drag{"Button:down", "Button:begin", "Button:drag",
                                        "Button:up",   "Button:drop",  "Button:end"};
    EXPECT_EQ(*journal_, GetParam().clicks ? click : drag);
}

// 9.9 and 10 sit on either side of the limit, and exactly 10 already counts as a drag.
INSTANTIATE_TEST_SUITE_P(Distances, ClickOrDrag,
                         ::testing::Values(ThresholdCase{0, true}, ThresholdCase{9.9f, true}, ThresholdCase{10, false},
                                           ThresholdCase{60, false}));

TEST_F(PointerEvents, ReleaseOverAnotherControlIsNoClick) {
    auto& a = element("A", nullptr, {-100, 0}, {50, 50}).addComponent<Button>();
    auto& b = element("B", nullptr, {100, 0}, {50, 50}).addComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a.onClick.addListener([&] { ++clicksA; });
    b.onClick.addListener([&] { ++clicksB; });
    runner_.press(screen({-100, 0}));
    runner_.release(screen({100, 0}));
    runner_.press(screen({-100, 0}));
    // This point lies between the two buttons, so the release finds neither of them.
    runner_.release(screen({0, 0}));
    EXPECT_EQ(clicksA + clicksB, 0);
    // A press and release on the same button does click, so the zero above is not due to a dead
    // button.
    runner_.click(screen({-100, 0}));
    EXPECT_EQ(clicksA, 1);
}

TEST_F(PointerEvents, EventsGoToTheNearestHandlingAncestor) {
    SceneObject& panel = element("Panel", nullptr, {0, 0}, {200, 200}, false);
    auto& rec = panel.addComponent<Recorder>(journal_);
    // The label has no handler of its own; a click on it has to climb to the panel's recorder.
    SceneObject& label = element("Label", &panel, {0, 0}, {50, 50});
    (void)label;
    rec.setEnabled(false);
    runner_.click(screen({0, 0}));
    EXPECT_TRUE(journal_->empty()) << "a disabled handler receives nothing";
    rec.setEnabled(true);
    runner_.click(screen({0, 0}));
    EXPECT_EQ(*journal_, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click"}));
}

// Destroys its own object when the drag begins.
class SelfDestroyingCard : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(SelfDestroyingCard)
public:
    explicit SelfDestroyingCard(Journal j) : journal(std::move(j)) {}
    Journal journal;
    void onBeginDrag(PointerEventData&) override {
        journal->push_back("begin");
        // Destroys the target from inside its own handler, while the gesture that called it is
        // still going on.
        engine().destroy(gameObject());
    }
    void onDrag(PointerEventData&) override { journal->push_back("drag"); }
    void onEndDrag(PointerEventData&) override { journal->push_back("end"); }
};

TEST_F(PointerEvents, HandlersDestroyedMidGestureReceiveNothingMore) {
    cards_[0]->addComponent<SelfDestroyingCard>(journal_);
    cards_[1]->addComponent<Recorder>(journal_);
    runner_.drag(cards_[0]->position().xy(), screen({0, 200}), 4);
    EXPECT_EQ(*journal_, std::vector<std::string>{"begin"})
        << "a card destroyed at begin-drag gets no drag, drop or end";

    // Pressed object destroyed before the release.
    journal_->clear();
    const Vec2 p = cards_[1]->position().xy();
    runner_.press(p);
    engine_.destroy(*cards_[1]);
    // A frame passes between the destruction and the release, so the release comes when the
    // pressed object is already gone.
    runner_.frame();
    runner_.release(p);
    EXPECT_EQ(*journal_, (std::vector<std::string>{"C1:down"}));
    // The release must clear the pressed state even though nobody is left to receive the event.
    EXPECT_FALSE(engine_.system<EventSystem>().currentPointer().pressed);
}

// A plain interface with no engine base class, to show that sendUpwards accepts handler types
// defined by the application.
class IHasChanged {
public:
    virtual ~IHasChanged() = default;
    virtual void hasChanged(int index) = 0;
};

class ChangeListener : public Component, public IHasChanged {
    ENGINE_COMPONENT(ChangeListener)
public:
    explicit ChangeListener(Journal j) : journal(std::move(j)) {}
    Journal journal;
    void hasChanged(int index) override { journal->push_back(gameObject().name() + ":" + std::to_string(index)); }
};

TEST_F(PointerEvents, AppDefinedEventGoesToTheNearestHandlerUpwards) {
    SceneObject& top = engine_.createObject("Top");
    SceneObject& middle = engine_.createObject("Middle", &top);
    SceneObject& leaf = engine_.createObject("Leaf", &middle);
    top.addComponent<ChangeListener>(journal_);
    middle.addComponent<ChangeListener>(journal_);
    middle.addComponent<ChangeListener>(journal_);

    SceneObject* reached = sendUpwards<IHasChanged>(leaf, [](IHasChanged& h) { h.hasChanged(0); });
    EXPECT_EQ(reached, &middle);
    // Both listeners on Middle are called, since the search stops at an object and not at a
    // component. Top has a listener as well but lies above the first match.
    EXPECT_EQ(*journal_, (std::vector<std::string>{"Middle:0", "Middle:0"}));

    // With no handler on the way up the result is null and the callback is not called.
    EXPECT_EQ(sendUpwards<IPointerClickHandler>(leaf, [](IPointerClickHandler&) { FAIL(); }), nullptr);
}

TEST_F(PointerEvents, ButtonAndToggleReactOnlyWhenInteractable) {
    SceneObject& panel = element("Panel", nullptr, {0, 0}, {400, 400}, false);
    auto& group = panel.addComponent<CanvasGroup>();
    SceneObject& b = element("Btn", &panel, {-100, 0}, {80, 80});
    SceneObject& t = element("Tgl", &panel, {100, 0}, {80, 80});
    SceneObject& check = element("Check", &t, {0, 0}, {20, 20});
    auto& button = b.addComponent<Button>();
    auto& toggle = t.addComponent<Toggle>();
    toggle.graphic = check.getComponent<Image>();
    // Puts the toggle in a known off state before the listener is added, so the first click must
    // switch it on.
    toggle.setIsOnWithoutNotify(false);
    int clicks = 0;
    std::vector<bool> values;
    button.onClick.addPersistentListener([&] { ++clicks; });
    toggle.onValueChanged.addListener([&](bool v) { values.push_back(v); });

    runner_.click(screen({-100, 0}));
    runner_.click(screen({100, 0})); // on the check mark: its ancestor toggle handles it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(values, std::vector<bool>{true});
    // The check mark's controlAlpha follows the toggle: 1 when on, 0 when off.
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->controlAlpha, 1.0f);

    group.interactable = false;
    runner_.click(screen({-100, 0}));
    runner_.click(screen({100, 0}));
    // The group is made interactable again, so the next two clicks can be blocked only by the
    // controls' own flags.
    group.interactable = true;
    button.interactable = false;
    toggle.interactable = false;
    runner_.click(screen({-100, 0}));
    runner_.click(screen({100, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn());

    toggle.setIsOnWithoutNotify(false);
    // The silent setter adds no value, yet the check mark is still updated.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->controlAlpha, 0.0f);
    toggle.setIsOn(true);
    // setIsOn notifies like a click does, which adds the second true.
    EXPECT_EQ(values, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace uitest
