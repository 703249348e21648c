/*
 * Drives a headless engine through scene loads, activation changes, destruction and copying, and
 * compares the hook calls that components write to a journal with an expected list. Recorder
 * components append "label.hook" strings, and the types derived from them also run an action from
 * inside a hook, so that nested changes show up in the same order of entries. Hooks tied to
 * activation run inside the call that causes them, whereas start, ticks and destruction need a
 * frame, which is why most tests step the runner before they compare. A journal has to outlive the
 * components that point to it. The last tests leave the hooks aside and check world and local
 * transforms, sibling order and lookup by path.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless_runner.h"
#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct LifecycleTest : ::testing::Test {
    Journal j; // outlives the engine, whose teardown still runs hooks
    Engine engine;
    // Bound to the engine above, so it has to be declared after it.
    HeadlessRunner run{engine};
};

TEST_F(LifecycleTest, SceneLoadRunsHooksInCreationOrderThenStartsBeforeFirstTick) {
    // Hooks of objects made in a scene builder wait until the builder returns, so "built" comes
    // first in the journal although both components are added before it is written.
    engine.registerScene(0, "first", [&](Engine& e) {
        auto& a = e.createObject("A");
        // The flag can be set after the component is added because the first tick comes later than
        // the builder.
        a.addComponent<Recorder>(&j, "a").recordTicks = true;
        auto& b = e.createObject("B", &a);
        b.addComponent<Recorder>(&j, "b").recordTicks = true;
        j.push_back("built");
    });
    engine.addSceneLoadedListener([&](int index) { j.push_back("loaded " + std::to_string(index)); });
    run.loadScene(0);
    // Each object gets create and enable as a pair before the next object gets either. The loaded
    // listener runs between the last enable and the first start, and every update precedes every
    // late update.
    const Journal expected{"built",   "a.create", "a.enable", "b.create", "b.enable", "loaded 0",
                           "a.start", "b.start",  "a.update", "b.update", "a.late",   "b.late"};
    EXPECT_EQ(j, expected);
}

// Records its hooks, then runs what it is given when it is enabled or disabled.
class SwitchActor : public Recorder {
    ENGINE_COMPONENT(SwitchActor)
public:
    using Recorder::Recorder;
    std::function<void()> onEnableAct;
    std::function<void()> onDisableAct;

protected:
    void onEnable() override {
        // Recorded before the action runs, so entries caused by the action follow this hook's own
        // entry.
        Recorder::onEnable();
        if (onEnableAct) onEnableAct();
    }
    void onDisable() override {
        Recorder::onDisable();
        if (onDisableAct) onDisableAct();
    }
};

TEST_F(LifecycleTest, TableOfActivationCases) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Journal&)> act;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"added to active object at run time",
         [](Engine& e, Journal& jj) { e.createObject("x").addComponent<Recorder>(&jj, "x"); },
         {"x.create", "x.enable"}},
        {"added to inactive object: nothing until activated",
         [](Engine& e, Journal& jj) {
             // The object has to be inactive before the component is added; on an active one
             // create and enable would run inside addComponent, ahead of the "-" marker.
             auto& o = e.createObject("x");
             o.setActive(false);
             o.addComponent<Recorder>(&jj, "x");
             jj.push_back("-");
             o.setActive(true);
         },
         {"-", "x.create", "x.enable"}},
        {"disabled component still gets create, not enable",
         [](Engine& e, Journal& jj) {
             auto& o = e.createObject("x");
             o.setActive(false);
             // Switched off before its first activation, the component was never enabled, so no
             // disable is recorded either.
             o.addComponent<Recorder>(&jj, "x").setEnabled(false);
             o.setActive(true);
         },
         {"x.create"}},
        {"deactivating a parent disables the children",
         [](Engine& e, Journal& jj) {
             auto& p = e.createObject("p");
             auto& c = e.createObject("c", &p);
             c.addComponent<Recorder>(&jj, "c");
             p.setActive(false);
             // The second activation gives enable alone, because create runs once in a component's
             // life.
             p.setActive(true);
         },
         {"c.create", "c.enable", "c.disable", "c.enable"}},
        {"reparenting under an inactive parent disables",
         [](Engine& e, Journal& jj) {
             auto& hidden = e.createObject("hidden");
             hidden.setActive(false);
             auto& c = e.createObject("c");
             c.addComponent<Recorder>(&jj, "c");
             c.setParent(&hidden);
         },
         {"c.create", "c.enable", "c.disable"}},
        {"a hook that switches another tree on or off runs its pass whole inside the outer one",
         [](Engine& e, Journal& jj) {
             auto& q = e.createObject("q");
             q.setActive(false);
             q.addComponent<Recorder>(&jj, "q");
             e.createObject("q1", &q).addComponent<Recorder>(&jj, "q1");
             auto& p = e.createObject("p");
             p.setActive(false);
             auto& a = e.createObject("a", &p).addComponent<SwitchActor>(&jj, "a");
             // Assigned while p is still inactive, so the first enable of a already finds its
             // action.
             a.onEnableAct = [&q] { q.setActive(true); };
             a.onDisableAct = [&q] { q.setActive(false); };
             auto& b = e.createObject("b", &p);
             b.addComponent<Recorder>(&jj, "b1");
             b.addComponent<Recorder>(&jj, "b2");
             // Trace: a is enabled and its action activates q, so q and q1 finish create and
             // enable before the pass over p goes on to b1 and b2. Switching p off nests in the
             // same way.
             p.setActive(true);
             p.setActive(false);
         },
         {"a.create", "a.enable", "q.create", "q.enable", "q1.create", "q1.enable", "b1.create", "b1.enable",
          "b2.create", "b2.enable", "a.disable", "q.disable", "q1.disable", "b1.disable", "b2.disable"}},
    };
    for (const auto& c : cases) {
        Journal jj;
        c.act(engine, jj);
        EXPECT_EQ(jj, c.expected) << c.name;
        // Clear the stage while this case's journal still exists.
        for (SceneObject* r : engine.roots()) engine.destroy(*r);
        // Destruction waits for the end of a frame, so this frame makes the recorders write their
        // last entries while jj is alive. The comparison above is already done and does not see
        // them.
        run.frame();
    }
}

TEST_F(LifecycleTest, StartWaitsForEnableAndRunsOnce) {
    auto& o = engine.createObject("x");
    auto& r = o.addComponent<Recorder>(&j, "x");
    r.setEnabled(false);
    run.frames(2);
    // Create and enable ran inside addComponent. Two whole frames while disabled bring no start,
    // so it stays pending.
    EXPECT_EQ(j, (Journal{"x.create", "x.enable", "x.disable"}));
    j.clear();
    r.setEnabled(true);
    run.frames(2);
    // Switching off and on after the start gives disable and enable, but no second start in the
    // next frame.
    r.setEnabled(false);
    r.setEnabled(true);
    run.frame();
    EXPECT_EQ(j, (Journal{"x.enable", "x.start", "x.disable", "x.enable"}));
}

TEST_F(LifecycleTest, SurvivingObjectKeepsItsStateAcrossLoadsOthersAreDestroyed) {
    Recorder* keeper = nullptr;
    engine.registerScene(0, "a", [&](Engine& e) {
        auto& k = e.createObject("Keeper");
        keeper = &k.addComponent<Recorder>(&j, "keep");
        e.dontDestroyOnLoad(k);
        e.createObject("Local").addComponent<Recorder>(&j, "local0");
    });
    engine.registerScene(1, "b", [&](Engine& e) { e.createObject("Local").addComponent<Recorder>(&j, "local1"); });
    run.loadScene(0);
    // Taken only after the load, since the scene builder is what sets keeper.
    Ref<Recorder> keptRef(keeper);
    j.clear();
    // Called on the engine itself, this only queues the load; the runner's loadScene also steps
    // the frame that carries it out.
    engine.loadScene("b");
    EXPECT_TRUE(engine.sceneLoadPending());
    EXPECT_TRUE(j.empty()) << "loads happen at the start of the next frame";
    run.frame();
    // The old scene's object is torn down before the new one gets its create. There is no "keep"
    // entry at all: the survivor is neither disabled, enabled again nor started a second time.
    EXPECT_EQ(j, (Journal{"local0.disable", "local0.destroy", "local1.create", "local1.enable", "local1.start"}));
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "b");
    // An unknown index or name throws in the call itself, without waiting for the next frame.
    EXPECT_THROW(engine.loadScene(7), SceneNotFoundError);
    EXPECT_THROW(engine.loadScene("nope"), SceneNotFoundError);
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesReadAsNoneAfterwards) {
    auto& parent = engine.createObject("p");
    auto& child = engine.createObject("c", &parent);
    auto& r = child.addComponent<Recorder>(&j, "c");
    Ref<SceneObject> childRef(child);
    Ref<Recorder> compRef(r);
    j.clear();
    engine.destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    EXPECT_TRUE(j.empty());
    run.frame();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef, nullptr);
    // A dead handle compares equal to nullptr, but going through it throws instead of reading
    // freed memory.
    EXPECT_THROW(compRef->label, MissingReferenceError);
    // Only the parent was destroyed; the child's component still gets its disable and destroy as
    // part of the tree.
    EXPECT_EQ(j, (Journal{"c.disable", "c.destroy"}));
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto& o = engine.createObject("o");
    auto& a = o.addComponent<Recorder>(&j, "a");
    o.addComponent<Recorder>(&j, "b");
    engine.destroy(a);
    EXPECT_EQ(o.getComponents<Recorder>().size(), 1u) << "a component marked for destruction is no longer found";
    run.frame();
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(static_cast<Recorder&>(*o.components()[0]).label, "b");
}

TEST_F(LifecycleTest, ComponentQueuedForDestructionGoesWithItsObject) {
    // Both orders within one frame, and a teardown with both still queued.
    for (bool objectFirst : {false, true}) {
        auto& o = engine.createObject("o");
        auto& r = o.addComponent<Recorder>(&j, "r");
        if (objectFirst) engine.destroy(o);
        engine.destroy(r);
        if (!objectFirst) engine.destroy(o);
        run.frame();
        EXPECT_TRUE(engine.roots().empty());
    }
    // No frame follows, so both requests are still queued when the fixture tears the engine down.
    // The test passes by getting through that teardown.
    auto& last = engine.createObject("last");
    engine.destroy(last.addComponent<Recorder>(&j, "last"));
    engine.destroy(last);
}

// A component that destroys its own object when another instance already
// exists, the way persistent singletons guard against a reloaded copy.
class Single : public Component {
    ENGINE_COMPONENT(Single)
public:
    // Shared by the whole process, so it outlives any one engine and has to be cleared when the
    // holder is destroyed.
    static inline Single* instance = nullptr;
    Journal* journal = nullptr;

protected:
    void onCreate() override {
        // The duplicate asks for its own destruction and returns before it can replace the first
        // instance. An object marked in its create hook gets no enable afterwards.
        if (instance) {
            engine().destroy(gameObject());
            return;
        }
        instance = this;
        engine().dontDestroyOnLoad(gameObject());
    }
    // The journal is used without a null check. That works because the scene builder sets it right
    // after addComponent, and hooks wait until the builder has returned.
    void onEnable() override { journal->push_back("enable " + gameObject().name()); }
    void onDestroy() override {
        // Only the current holder clears the pointer; a duplicate going away must leave the
        // survivor registered.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(LifecycleTest, DuplicateSingletonFromReloadedSceneRemovesItself) {
    int built = 0;
    engine.registerScene(0, "title", [&](Engine& e) {
        // The counter gives each build its own name, Sound0 and then Sound1, so the checks can
        // tell which copy survived.
        e.createObject("Sound" + std::to_string(built++)).addComponent<Single>().journal = &j;
    });
    run.loadScene(0);
    run.loadScene(0);
    EXPECT_EQ(j, (Journal{"enable Sound0"}));
    int count = 0;
    engine.forEachObject([&](SceneObject& o) { count += o.getComponent<Single>() ? 1 : 0; });
    EXPECT_EQ(count, 1);
    ASSERT_NE(Single::instance, nullptr);
    EXPECT_EQ(Single::instance->gameObject().name(), "Sound0");
    // The object survives scene loads, so it is destroyed explicitly; this also leaves the static
    // pointer empty for later tests.
    engine.destroy(Single::instance->gameObject());
    run.frame();
    EXPECT_EQ(Single::instance, nullptr);
}

class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    int value = 0;
    Ref<SceneObject> outside;
    Ref<SceneObject> inside;
    std::vector<Ref<Holder>> holders;
    bool created = false;

protected:
    void onCreate() override { created = true; }
};

TEST_F(LifecycleTest, InstantiateCopiesTreeFieldsAndRunsHooksImmediately) {
    auto& outside = engine.createObject("outside");
    auto& tmpl = engine.createObject("Card");
    tmpl.setTag("Droper");
    tmpl.setLocalPosition({3, 4, 0});
    auto& h = tmpl.addComponent<Holder>();
    h.value = 42;
    h.outside = outside;
    auto& face = engine.createObject("Face", &tmpl);
    face.setActive(false);
    h.inside = face;
    h.holders = {Ref<Holder>(h)};
    auto& parent = engine.createObject("Hand");

    SceneObject& copy = engine.instantiate(tmpl, &parent);
    EXPECT_EQ(copy.name(), "Card(Clone)");
    EXPECT_EQ(copy.tag(), "Droper");
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.localPosition(), Vec3(3, 4, 0));
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, &h);
    EXPECT_EQ(ch->value, 42);
    // A handle to an object outside the copied tree keeps its target, unlike the handles into the
    // tree checked below.
    EXPECT_EQ(ch->outside.get(), &outside);
    EXPECT_TRUE(ch->created);
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_FALSE(copy.child(0)->activeSelf());
    EXPECT_EQ(copy.find("Face"), copy.child(0));
    EXPECT_EQ(ch->inside.get(), copy.child(0)) << "handles into the copied tree follow the copy";
    // Handles held in a vector are redirected too: the original listed itself, and the copy lists
    // the copy.
    ASSERT_EQ(ch->holders.size(), 1u);
    EXPECT_EQ(ch->holders[0].get(), ch);
    EXPECT_EQ(h.inside.get(), &face) << "the original is untouched";
}

// Runs what it is given in its tick, then records the tick like a Recorder.
class Actor : public Recorder {
    ENGINE_COMPONENT(Actor)
public:
    using Recorder::Recorder;
    std::function<void()> act;

protected:
    void onUpdate() override {
        if (act) {
            // Moved out and cleared before the call, so the action runs in one tick only, and a
            // new one assigned while it runs would be kept for the next tick.
            auto once = std::move(act);
            act = nullptr;
            once();
        }
        // The tick is recorded after the action, so whatever the action causes stands before this
        // entry.
        Recorder::onUpdate();
    }
};

// Keeps only the update entries, in order, so the enable, disable and destroy entries caused by
// the switching do not clutter the comparison.
Journal ticksOf(const Journal& j) {
    Journal out;
    for (const auto& e : j)
        if (e.ends_with(".update")) out.push_back(e);
    return out;
}

TEST_F(LifecycleTest, ChangesMadeDuringTheTicksTakeEffectAtEachComponentsTurn) {
    // Components tick in creation order. `first` and `last` change the others
    // while the frame's ticks run: a component switched off before its turn
    // is skipped, one switched on again later in the order still ticks, one
    // switched on after its turn waits for the next frame, and one switched on
    // earlier in the order than the running tick moves no one's turn.
    std::vector<Recorder*> r;
    Actor* first = nullptr;
    Actor* last = nullptr;
    // Gives each recorder an object of its own; the order of these calls is therefore the tick
    // order the test relies on.
    auto make = [&](const char* name) -> Recorder& {
        auto& rec = engine.createObject(name).addComponent<Recorder>(&j, name);
        rec.recordTicks = true;
        r.push_back(&rec);
        return rec;
    };
    {
        auto& o = engine.createObject("first");
        first = &o.addComponent<Actor>(&j, "first");
        first->recordTicks = true;
    }
    Recorder& off = make("off");
    Recorder& back = make("back");
    Recorder& flicker = make("flicker");
    Recorder& gone = make("gone");
    Recorder& objectGone = make("objectGone");
    Recorder& late = make("late");
    Recorder& early = make("early");
    {
        auto& o = engine.createObject("last");
        last = &o.addComponent<Actor>(&j, "last");
        last->recordTicks = true;
    }
    make("after");
    // Starts every component, so the next frame shows ticks without first-time effects.
    run.frame();
    // These two are switched off between frames: `first` brings back one before its turn, `last`
    // brings back the other after its place has passed.
    back.setEnabled(false);
    early.setEnabled(false);
    first->act = [&] {
        off.setEnabled(false);
        back.setEnabled(true);
        flicker.setEnabled(false);
        flicker.setEnabled(true);
        // A component destroyed directly loses its tick at once, unlike one whose object is
        // destroyed.
        engine.destroy(gone);
        // The object goes at the end of the frame; its component still ticks.
        engine.destroy(objectGone.gameObject());
        late.gameObject().setActive(false);
    };
    last->act = [&] {
        off.setEnabled(true); // its turn has passed
        late.gameObject().setActive(true);
        early.setEnabled(true); // off the list since the last frame: back on it before `last`
    };
    j.clear();
    run.frame();
    // Missing here are off, gone and late, whose turns were lost, and early, which came back
    // behind the running tick. The entry after.update shows that its return did not make the loop
    // skip or repeat anyone.
    EXPECT_EQ(ticksOf(j), (Journal{"first.update", "back.update", "flicker.update", "objectGone.update", "last.update",
                                   "after.update"}));
    j.clear();
    run.frame();
    // Components switched on again return to their place in creation order, not to the end of the
    // list. Both destroyed ones are gone by now.
    EXPECT_EQ(ticksOf(j), (Journal{"first.update", "off.update", "back.update", "flicker.update", "late.update",
                                   "early.update", "last.update", "after.update"}));
}

// Types that override some of the per-frame hooks; the engine calls only
// those, and a type derived without its own ENGINE_COMPONENT keeps them all.
class FixedOnly : public Component {
    ENGINE_COMPONENT(FixedOnly)
public:
    Journal* journal = nullptr;

protected:
    void onFixedUpdate() override { journal->push_back("fixed"); }
};

class UpdateOnly : public Component {
    ENGINE_COMPONENT(UpdateOnly)
public:
    Journal* journal = nullptr;

protected:
    void onUpdate() override { journal->push_back("update"); }
};

class UpdateThenLate : public UpdateOnly {
protected:
    void onLateUpdate() override { journal->push_back("late"); }
};

TEST_F(LifecycleTest, OnlyTheHooksATypeOverridesAreCalled) {
    struct Case {
        const char* name;
        // Returns the address of the journal pointer, so the loop can set it for types that have
        // no common base holding one.
        std::function<Journal**(SceneObject&)> add;
        Journal expected; // one frame with one fixed step
    };
    const Case cases[] = {
        {"fixed only", [](SceneObject& o) { return &(o.addComponent<FixedOnly>().journal); }, {"fixed"}},
        {"update only", [](SceneObject& o) { return &(o.addComponent<UpdateOnly>().journal); }, {"update"}},
        {"derived adds late",
         [](SceneObject& o) { return &(o.addComponent<UpdateThenLate>().journal); },
         {"update", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        SceneObject& o = engine.createObject(c.name);
        *c.add(o) = &journal;
        run.frame(); // starts it
        journal.clear();
        // Passing exactly one fixed step as the frame's time gives one "fixed" entry.
        engine.frame(Time::kFixedDeltaTime);
        EXPECT_EQ(journal, c.expected);
        engine.destroy(o);
        run.frame();
    }
}

class DestroyOnDestroy : public Component {
    ENGINE_COMPONENT(DestroyOnDestroy)
public:
    Ref<SceneObject> target;

protected:
    void onDestroy() override {
        // The handle reads as none once the target is gone, so the hook then does nothing.
        if (SceneObject* t = target.get()) engine().destroy(*t);
    }
};

TEST_F(LifecycleTest, DestroyingPartsOfATreeInOneFrameRunsEachHookOnce) {
    struct Case {
        const char* name;
        bool childFirst;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"child, then its parent",
         true,
         {"c.disable", "c.destroy", "p.disable", "p.destroy", "x.disable", "x.destroy"}},
        {"parent, then its child",
         false,
         {"p.disable", "p.destroy", "c.disable", "c.destroy", "x.disable", "x.destroy"}},
    };
    for (const auto& c : cases) {
        Journal jj;
        auto& parent = engine.createObject("p");
        parent.addComponent<Recorder>(&jj, "p");
        auto& child = engine.createObject("c", &parent);
        child.addComponent<Recorder>(&jj, "c");
        // Destroyed from a hook of the flush itself: it goes in the same frame.
        auto& other = engine.createObject("x");
        other.addComponent<Recorder>(&jj, "x");
        // Built without a journal, so the trigger records nothing and stays out of the expected
        // lists.
        auto& trigger = parent.addComponent<Actor>();
        Ref<SceneObject> otherRef(other);
        child.addComponent<DestroyOnDestroy>().target = otherRef;
        // Runs the creation and start hooks before the journal is cleared, leaving only teardown
        // entries to compare.
        run.frame();
        jj.clear();
        trigger.act = [&] {
            if (c.childFirst) engine.destroy(child);
            engine.destroy(parent);
            if (!c.childFirst) engine.destroy(child);
        };
        run.frame(); // the trigger's tick, then the flush
        // The child is queued itself and also belongs to its parent's tree, yet each of its hooks
        // appears once. The child's destroy hook queues x behind the requests already made, so x
        // comes last in both cases.
        EXPECT_EQ(jj, c.expected) << c.name;
        EXPECT_FALSE(otherRef) << c.name;
        EXPECT_TRUE(engine.roots().empty()) << c.name;
    }
}

TEST(TransformTest, WorldValuesFollowParentsAndSurviveReparenting) {
    Engine engine;
    auto& p = engine.createObject("p");
    p.setLocalPosition({100, 50, 0});
    p.setLocalEulerAngles({0, 0, 90});
    p.setLocalScale({2, 2, 1});
    auto& c = engine.createObject("c", &p);
    c.setLocalPosition({10, 0, 0});
    // The child's offset (10, 0, 0) is scaled by 2 to (20, 0, 0), turned by 90 degrees to (0, 20,
    // 0) and moved by (100, 50, 0).
    EXPECT_TRUE(nearlyEqual(c.position(), {100, 70, 0}));
    EXPECT_NEAR(c.eulerAngles().z, 90, 1e-3);

    c.setParent(nullptr); // keeps world values
    EXPECT_TRUE(nearlyEqual(c.localPosition(), {100, 70, 0}));
    // The scale that came from the parent is now the child's own.
    EXPECT_TRUE(nearlyEqual(c.localScale(), {2, 2, 1}));
    // The same local numbers now count from the parent, so the object moves in the world.
    c.setParent(&p, false); // keeps local values
    EXPECT_TRUE(nearlyEqual(c.localPosition(), {100, 70, 0}));

    c.setPosition({0, 0, 0});
    // Setting a world position has to undo the parent's move, turn and scale: world (0, 0, 0) is
    // local (-25, 50, 0) here. The wider tolerance leaves room for rounding.
    EXPECT_TRUE(nearlyEqual(c.position(), {0, 0, 0}, 1e-3f));
    // Putting an object under its own child would close a loop in the tree, so it is refused with
    // an exception.
    EXPECT_THROW(p.setParent(&c), std::invalid_argument);
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Engine engine;
    auto& o = engine.createObject("o");
    // Each pair holds the angles set and the angles read back: -15 comes back as 345, and 360 as
    // 0.
    const std::vector<std::pair<Vec3, Vec3>> cases = {
        {{0, 0, -15}, {0, 0, 345}}, {{0, 0, 15}, {0, 0, 15}}, {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 10}, {0, 45, 10}}, {{0, 0, 360}, {0, 0, 0}}, {{10, 20, 30}, {10, 20, 30}},
    };
    for (auto [in, out] : cases) {
        o.setLocalEulerAngles(in);
        EXPECT_TRUE(nearlyEqual(o.localEulerAngles(), out, 1e-2f)) << in.x << "," << in.y << "," << in.z;
    }
}

TEST(TransformTest, SiblingOrderAndFind) {
    Engine engine;
    auto& root = engine.createObject("Root");
    auto& a = engine.createObject("A", &root);
    auto& b = engine.createObject("B", &root);
    engine.createObject("Deep", &b);
    // Moving B to the front pushes A from index 0 to 1.
    b.setSiblingIndex(0);
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(a.siblingIndex(), 1);
    // The lookup path is relative to the object it is called on, while path() starts at the root.
    EXPECT_EQ(root.find("B/Deep")->path(), "Root/B/Deep");
    EXPECT_EQ(engine.find("Root/B/Deep"), root.find("B/Deep"));
    // Deep's own flag stays on; it counts as inactive because its parent is off.
    b.setActive(false);
    EXPECT_EQ(engine.find("Deep"), nullptr) << "find sees active objects only";
    EXPECT_NE(root.find("B/Deep"), nullptr) << "child lookup sees inactive ones";
}

} // namespace
