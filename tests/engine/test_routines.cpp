/*
 * These tests drive coroutine routines and delayed invokes of a component through a headless
 * engine that is stepped frame by frame. The component's coroutines append short strings to a
 * journal, and the tests compare it with the text they expect, so the order of events is checked
 * along with their content. The fixture owns journal, engine and runner, and hands the journal to
 * the component before a test body starts a routine, because a routine already runs up to its
 * first wait inside the start call. Frame counts written into the strings pin down the frame in
 * which a routine resumed. The last test leaves routines aside and checks the clocks and the fixed
 * step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/block_pool.h"

#include "engine/headless_runner.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Text parameters are taken by value because a coroutine keeps its parameters in its own frame and
// outlives the call that made it. What is passed by pointer stays with the caller and has to live
// as long as the routine may use it.
class Runner : public Component {
    ENGINE_COMPONENT(Runner)
public:
    // Borrowed from the fixture. A runner added later by hand keeps null here, so it must not
    // start a routine that journals.
    Journal* j = nullptr;

    // Notes before it waits, so "t0" is in the journal as soon as the start call returns. The loop
    // has no end: the routine lasts until something stops it.
    Routine ticker(std::string name, float every) {
        for (int i = 0;; ++i) {
            j->push_back(name + std::to_string(i));
            co_await WaitForSeconds{every};
        }
    }
    Routine sequence() {
        j->push_back("begin");
        co_await NextFrame{};
        j->push_back("frame " + std::to_string(engine().time().frameCount()));
        co_await EndOfFrame{};
        j->push_back("end of frame " + std::to_string(engine().time().frameCount()));
        co_await WaitForSeconds{0.5f};
        j->push_back("half second");
    }
    Routine child() {
        co_await WaitForSeconds{0.1f};
        j->push_back("child done");
    }
    Routine parentWaitingForChild() {
        // The child runs to its own wait inside startRoutine, before the parent begins waiting for
        // it.
        co_await startRoutine(child());
        j->push_back("parent resumed");
    }
    Routine failing() {
        // The wait moves the throw out of the start call and into a frame step, where no test code
        // could catch it.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // The count goes up only after the wait, so a routine stopped before its first resumption
    // leaves it unchanged.
    Routine brief(int* done) {
        co_await NextFrame{};
        ++*done;
    }
    // A frame too large for the pool's classes.
    Routine bulky(int* done) {
        // The array is used on both sides of the wait, so it has to live in the coroutine frame
        // and makes that frame larger than 4096 bytes. The 1 in its last element is what gets
        // added to the count afterwards.
        std::array<char, 4096> scratch{};
        scratch.back() = 1;
        co_await NextFrame{};
        *done += scratch.back();
    }
    // The caller assigns the handle from the result of startRoutine, which is after the first
    // stretch of this body has run. The handle may therefore be read only after the first wait.
    Routine stopsItself(RoutineHandle* self) {
        j->push_back("before");
        co_await NextFrame{};
        stopRoutine(*self); // like a timer whose time-out path stops "the running timer"
        j->push_back("runs on to the next wait");
        co_await NextFrame{};
        j->push_back("never");
    }
    // Differs from the routine above in having no wait after the stop: the body reaches its end
    // while already marked as stopped.
    Routine stopsItselfAndReturns(RoutineHandle* self) {
        co_await NextFrame{};
        stopRoutine(*self);
    }
    // Notes "<name> <frame>" every `frames` frames, `times` times in all.
    Routine everyFrames(std::string name, int frames, int times) {
        for (int t = 0; t < times; ++t) {
            j->push_back(name + " " + std::to_string(engine().time().frameCount()));
            // The pause also follows the last note, so the routine ends at start + times * frames.
            // With 2 frames and 3 times from frame 0 it notes at 0, 2 and 4, and ends in frame 6.
            for (int f = 0; f < frames; ++f) co_await NextFrame{};
        }
    }
    Routine untilFlag(std::string name, const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        j->push_back(name + " " + std::to_string(engine().time().frameCount()));
    }
    Routine setsFlagNextFrame(bool* flag) {
        co_await NextFrame{};
        *flag = true;
        j->push_back("flag set");
    }
    Routine realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        j->push_back("realtime " + std::to_string(engine().time().frameCount()));
    }
    Routine endsOfFrames(std::string name, int times) {
        for (int t = 0; t < times; ++t) {
            // From the second round on, this wait begins while the end of a frame is being
            // handled. It must hold until the next frame's end, or several notes would carry the
            // same frame number.
            co_await EndOfFrame{};
            j->push_back(name + " end of " + std::to_string(engine().time().frameCount()));
        }
    }
    // Starts `endsOfFrames` from inside the frame step.
    Routine startsEndOfFrameWaiter() {
        co_await NextFrame{};
        startRoutine(endsOfFrames("started", 1));
    }
    // Starts a routine that stops this one while it is still running.
    Routine stoppedByItsChild(RoutineHandle* self) {
        co_await NextFrame{};
        // The child's first stretch runs inside this call, so the stop reaches the parent while
        // the parent is still executing. Its next line still runs; the wait after that is where it
        // ends.
        startRoutine(stopsOther(self));
        j->push_back("parent runs on to its wait");
        co_await NextFrame{};
        j->push_back("parent never");
    }
    Routine stopsOther(RoutineHandle* other) {
        stopRoutine(*other);
        j->push_back("child stopped parent");
        co_await NextFrame{};
        j->push_back("child resumed " + std::to_string(engine().time().frameCount()));
    }
};

struct RoutineTest : ::testing::Test {
    Journal j; // outlives the engine
    Engine engine;
    HeadlessRunner run{engine};
    // Owned by the engine through its object. Tests that destroy the component or the object must
    // not use this pointer once the destruction has been carried out.
    Runner* r = nullptr;
    void SetUp() override {
        r = &engine.createObject("runner").addComponent<Runner>();
        r->j = &j;
    }
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenFollowsEachWaitKind) {
    r->startRoutine(r->sequence());
    EXPECT_EQ(j, (Journal{"begin"}));
    run.frame(); // frame 1
    EXPECT_EQ(j, (Journal{"begin", "frame 1", "end of frame 1"}));
    // 0.45 s falls short of the half second, so nothing may be added. Five more frames of 1/60 s
    // bring the total to about 0.53 s, past the mark.
    run.runFor(0.45f);
    EXPECT_EQ(j.size(), 3u);
    run.frames(5);
    EXPECT_EQ(j.back(), "half second");
}

TEST_F(RoutineTest, SecondsCountScaledTimeAndTimeScaleZeroHoldsThem) {
    r->startRoutine(r->ticker("t", 1.0f));
    // The extra hundredth keeps rounding in the summed frame times from deciding whether the tick
    // at one second is seen.
    run.runFor(1.01f);
    EXPECT_EQ(j, (Journal{"t0", "t1"}));
    engine.time().setTimeScale(0);
    run.runFor(5);
    EXPECT_EQ(j.size(), 2u);
    engine.time().setTimeScale(2);
    // At double speed 1.01 s of frames make about 2.02 s of game time, enough for two more ticks
    // of one second.
    run.runFor(1.01f);
    EXPECT_EQ(j, (Journal{"t0", "t1", "t2", "t3"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    r->startRoutine(r->ticker("t", 0.1f));
    r->setEnabled(false);
    run.runFor(0.21f);
    EXPECT_GE(j.size(), 3u) << "disabling the component alone keeps routines running";
    r->gameObject().setActive(false);
    const auto seen = j.size();
    // Checked before another frame runs: deactivating has to remove the routines at once, not at
    // the next step.
    EXPECT_EQ(engine.routineCount(), 0u);
    r->gameObject().setActive(true);
    run.runFor(1);
    EXPECT_EQ(j.size(), seen) << "a stopped routine does not come back with the object";
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsAnErrorNotACrash) {
    r->gameObject().setActive(false);
    RoutineHandle h = r->startRoutine(r->ticker("t", 0.1f));
    EXPECT_FALSE(h.isRunning());
    // The ticker call above did create the coroutine, yet not even its first note is there. A
    // routine's body stays suspended until a start succeeds.
    EXPECT_TRUE(j.empty());
    // An assertion that ends the test, because taking the last entry of an empty list below would
    // be undefined.
    ASSERT_FALSE(engine.log().entries().empty());
    EXPECT_EQ(engine.log().entries().back().level, LogLevel::Error);
}

TEST_F(RoutineTest, StopByHandleAndSelfStop) {
    RoutineHandle h = r->startRoutine(r->ticker("t", 0.1f));
    EXPECT_TRUE(h.isRunning());
    r->stopRoutine(h);
    EXPECT_FALSE(h.isRunning());
    run.runFor(1);
    EXPECT_EQ(j, (Journal{"t0"}));

    j.clear();
    // Declared apart from the start because its address is an argument of the coroutine whose
    // handle it will receive.
    RoutineHandle self;
    self = r->startRoutine(r->stopsItself(&self));
    run.frames(3);
    EXPECT_EQ(j, (Journal{"before", "runs on to the next wait"}));
    EXPECT_FALSE(self.isRunning());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndFailuresAreLogged) {
    r->startRoutine(r->parentWaitingForChild());
    run.runFor(0.2f);
    EXPECT_EQ(j, (Journal{"child done", "parent resumed"}));

    RoutineHandle f = r->startRoutine(r->failing());
    // The exception comes in the first of these frames; the second shows that the engine can still
    // be stepped after it.
    run.frames(2);
    EXPECT_FALSE(f.isRunning());
    EXPECT_NE(engine.log().entries().back().text.find("boom"), std::string::npos);
}

TEST_F(RoutineTest, DestroyedOwnerStopsRoutines) {
    r->startRoutine(r->ticker("t", 0.1f));
    engine.destroy(r->gameObject());
    run.runFor(1);
    EXPECT_EQ(j, (Journal{"t0"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingAComponentStopsOnlyItsOwnRoutinesAndInvokes) {
    Runner& idle = r->gameObject().addComponent<Runner>(); // never starts anything
    r->startRoutine(r->ticker("t", 0.1f));
    r->invoke("late", 0.25f, [&] { j.push_back("late"); });
    engine.destroy(idle);
    // One frame is about 0.017 s, so neither the 0.1 s tick nor the 0.25 s invoke is due yet. Both
    // must still be pending after the idle sibling on the same object is gone.
    run.frame();
    EXPECT_EQ(engine.routineCount(), 1u);
    EXPECT_TRUE(r->isInvoking("late"));
    engine.destroy(*r);
    run.runFor(1);
    EXPECT_EQ(j, (Journal{"t0"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

// However a routine or invoke of a component ends, one it still has stays in
// its charge: stopping or cancelling all of them afterwards reaches it.
TEST_F(RoutineTest, RoutinesAndInvokesThatEndedLeaveTheRestStoppable) {
    int done = 0;
    // Leaves nothing of its own pending after its three frames. One call adds 1 to the count, from
    // the brief routine that was not stopped, and one "fires" to the journal, hence the totals of
    // 2 below.
    auto endEachWay = [&] {
        r->startRoutine(r->brief(&done)); // returns
        RoutineHandle stopped = r->startRoutine(r->brief(&done));
        r->stopRoutine(stopped); // stopped by handle
        r->stopRoutine(stopped); // and once more
        RoutineHandle self;
        self = r->startRoutine(r->stopsItself(&self)); // stops itself, then runs on
        RoutineHandle returns;
        returns = r->startRoutine(r->stopsItselfAndReturns(&returns)); // stops itself, then returns
        r->startRoutine(r->failing());                                 // fails
        r->invoke("fires", 0, [&] { j.push_back("fires"); });
        r->invoke("cancelled", 0.5f, [] {});
        r->cancelInvoke("cancelled");
        r->cancelInvoke("cancelled");
        run.frames(3);
    };

    // Its ten-second wait outlasts the whole round, so it is the one routine left when everything
    // is stopped.
    RoutineHandle kept = r->startRoutine(r->ticker("t", 10));
    endEachWay();
    r->stopAllRoutines();
    EXPECT_FALSE(kept.isRunning());
    EXPECT_EQ(engine.routineCount(), 0u);

    // Now the survivor is an invoke. It is due after 1 s, the round takes about 0.05 s, and the
    // two seconds run after the cancel would show it if it had been missed.
    r->invoke("kept", 1, [&] { j.push_back("kept"); });
    endEachWay();
    r->cancelInvoke();
    run.runFor(2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "fires"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "kept"), 0);
}

TEST_F(RoutineTest, InvokesFireOnDisabledComponentsAndCancelByName) {
    r->invoke("a", 0.5f, [&] { j.push_back("a"); });
    r->invoke("b", 0.25f, [&] { j.push_back("b"); });
    r->invoke("c", 0.3f, [&] { j.push_back("c"); });
    r->cancelInvoke("c");
    EXPECT_TRUE(r->isInvoking("a"));
    EXPECT_FALSE(r->isInvoking("c"));
    r->setEnabled(false);
    run.runFor(1);
    // The order follows the delays, 0.25 s before 0.5 s, not the order of the calls.
    EXPECT_EQ(j, (Journal{"b", "a"}));
    EXPECT_FALSE(r->isInvoking("a"));
}

TEST_F(RoutineTest, PendingInvokeOnDestroyedTargetDoesNothing) {
    r->invoke("late", 0.1f, [&] { j.push_back("late"); });
    engine.destroy(r->gameObject());
    run.runFor(1);
    EXPECT_TRUE(j.empty());
}

TEST_F(RoutineTest, RestartedRoutinesReuseTheirMemory) {
    int done = 0;
    // One round adds 2 to the count, from one brief and one bulky routine, and all three routines
    // are over when its frame ends. That makes 301 * 2 with the first round included.
    auto round = [&] {
        r->startRoutine(r->brief(&done));
        RoutineHandle stopped = r->startRoutine(r->brief(&done));
        r->startRoutine(r->bulky(&done));
        r->stopRoutine(stopped);
        run.frame();
    };
    round();
    // Measured after a first round has stocked the pool, and compared with itself later rather
    // than with a fixed number, since the pool is reached without an engine and may already hold
    // blocks.
    const std::size_t kept = detail::BlockPool::keptBlocks();
    for (int i = 0; i < 300; ++i) round();
    EXPECT_EQ(done, 301 * 2);
    EXPECT_EQ(detail::BlockPool::keptBlocks(), kept) << "each round takes back what the last one gave";
    EXPECT_EQ(engine.routineCount(), 0u);
}

// Many routines, started at different frames, with different paces and
// lengths, some stopped on the way: each notes exactly the frames its pace
// gives it, and those of one frame come in the order they were started.
TEST_F(RoutineTest, ManyRoutinesKeepTheirOwnPaceAndStartOrderThroughStartsStopsAndEnds) {
    struct Started {
        std::string name;
        int frames, times;
        std::uint64_t startedAt; // frame count when started (between frames)
        std::uint64_t stoppedAt; // stopped between frames, after this one's step; 0: never
        RoutineHandle handle;
    };
    std::vector<Started> routines;
    auto startSome = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The id is also the index in the list, so it doubles as the start order that the
            // expected journal is sorted by.
            const int id = static_cast<int>(routines.size());
            // Paces run from 1 to 4 frames and lengths from 2 to 6 notes. As 4 and 5 share no
            // factor, the first 20 ids already cover every pairing.
            Started s{"r" + std::to_string(id), 1 + id % 4, 2 + id % 5, engine.time().frameCount(), 0, {}};
            s.handle = r->startRoutine(r->everyFrames(s.name, s.frames, s.times));
            routines.push_back(std::move(s));
        }
    };
    startSome(30);
    for (int f = 0; f < 24; ++f) {
        run.frame();
        const std::uint64_t now = engine.time().frameCount();
        // Stops the running routines whose id divides by 3. Those that have already ended keep
        // stoppedAt at 0, since their full list of notes is expected.
        if (now == 5)
            for (auto& s : routines)
                if (std::stoi(s.name.substr(1)) % 3 == 0 && s.handle.isRunning()) {
                    r->stopRoutine(s.handle);
                    s.stoppedAt = now;
                }
        if (now == 7) startSome(39); // grows the lists past what they held
        if (now == 12) startSome(5);
    }

    // (frame, 0 in a step or 1 when started between frames, start order)
    std::vector<std::tuple<std::uint64_t, int, std::size_t, std::string>> expected;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const Started& s = routines[i];
        for (int t = 0; t < s.times; ++t) {
            const std::uint64_t at = s.startedAt + static_cast<std::uint64_t>(t * s.frames);
            // A note in the stopping frame itself still counts, because the stop came after that
            // step. Routine r24, with pace 1 and six notes, has written its note of frame 5 by
            // then.
            if (s.stoppedAt != 0 && at > s.stoppedAt) break;
            if (at > engine.time().frameCount()) break;
            // A first note is written by the start call, after the step of that frame, so it sorts
            // behind the step's notes. Routine r30, started after frame 7 with pace 3, gives (7,
            // 1) and then (10, 0).
            expected.emplace_back(at, t == 0 ? 1 : 0, i, s.name + " " + std::to_string(at));
        }
    }
    // Frame, flag and index together are unique, so the names never decide the order; as text,
    // "r10" would come before "r2".
    std::sort(expected.begin(), expected.end());
    Journal want;
    for (auto& e : expected) want.push_back(std::get<3>(e));
    EXPECT_EQ(j, want);
    std::size_t running = 0;
    for (auto& s : routines) {
        // The end includes the pause after the last note. Routine r39 starts after frame 7 with 6
        // notes at pace 4 and ends in frame 31, so it still runs at frame 24.
        const bool shouldRun = s.stoppedAt == 0 &&
                               s.startedAt + static_cast<std::uint64_t>((s.times - 1) * s.frames + s.frames) >
                                   engine.time().frameCount();
        EXPECT_EQ(s.handle.isRunning(), shouldRun) << s.name;
        running += shouldRun;
    }
    EXPECT_EQ(engine.routineCount(), running);
}

TEST_F(RoutineTest, UntilPredicatesAreAskedAtTheirTurn) {
    bool flag = false;
    bool never = false;
    r->startRoutine(r->untilFlag("before the setter", &flag));
    r->startRoutine(r->setsFlagNextFrame(&flag));
    r->startRoutine(r->untilFlag("after the setter", &flag));
    r->startRoutine(r->untilFlag("waits on", &never));
    run.frame(); // frame 1
    // The first waiter was asked before the setter ran and has to wait for frame 2, while the one
    // started after the setter sees the flag within the same step.
    EXPECT_EQ(j, (Journal{"flag set", "after the setter 1"}));
    run.frame();
    EXPECT_EQ(j, (Journal{"flag set", "after the setter 1", "before the setter 2"}));
    EXPECT_EQ(engine.routineCount(), 1u);
}

// Routines stopped inside a step, by their own predicate or by one asked
// before theirs, never run again, in every round, and leave the rest alone.
TEST_F(RoutineTest, PredicatesThatStopRoutinesStopThemAtOnce) {
    RoutineHandle kept = r->startRoutine(r->everyFrames("kept", 1, 1000));
    bool flag = true;
    for (int round = 0; round < 4; ++round) {
        RoutineHandle self, later;
        // Its predicate stops the routine that asks it: it never resumes.
        self = r->startRoutine([](Runner* runner, RoutineHandle* h, Journal* j) -> Routine {
            // The pointers come in as parameters, not captures: parameters are copied into the
            // coroutine frame, while captures would vanish with the temporary lambda.
            co_await WaitUntil{[runner, h] {
                runner->stopRoutine(*h);
                // Answering true asks for a resumption, so the stop made just before has to
                // outweigh the answer.
                return true;
            }};
            j->push_back("stopped by its own predicate, yet resumed");
        }(r, &self, &j));
        // This one's predicate stops a routine due later in the same step.
        r->startRoutine([](Runner* runner, RoutineHandle* h) -> Routine {
            co_await WaitUntil{[runner, h] {
                runner->stopRoutine(*h);
                return false;
            }};
        }(r, &later));
        // The flag is already true, so this routine would write its name the first time it is
        // asked. Its absence from the journal shows that the stop took effect before its turn
        // came.
        later = r->startRoutine(r->untilFlag("later", &flag));
        run.frames(2);
        EXPECT_FALSE(self.isRunning());
        EXPECT_FALSE(later.isRunning());
    }
    Journal want{"kept 0"};
    // Four rounds of two frames make frames 1 to 8, and the kept routine must not miss any of
    // them.
    for (int f = 1; f <= 8; ++f) want.push_back("kept " + std::to_string(f));
    EXPECT_EQ(j, want);
    EXPECT_TRUE(kept.isRunning());
    EXPECT_EQ(engine.routineCount(), 5u); // kept, and each round's second
}

TEST_F(RoutineTest, RealtimeWaitsCountUnscaledTime) {
    engine.time().setTimeScale(0);
    // 0.09 s is 5.4 frames, so the wait is over in frame 6, even though game time stands still.
    r->startRoutine(r->realtime(0.09f));
    r->startRoutine(r->ticker("game", 0.05f));
    run.frames(5); // 0.083 s
    EXPECT_EQ(j, (Journal{"game0"}));
    run.frame();
    EXPECT_EQ(j, (Journal{"game0", "realtime 6"}));
    engine.time().setTimeScale(1);
    // Four frames are about 0.067 s of game time: enough for one 0.05 s tick, too little for a
    // second.
    run.frames(4);
    EXPECT_EQ(j, (Journal{"game0", "realtime 6", "game1"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterEachFrameIncludingTheOneTheyStartIn) {
    r->startRoutine(r->endsOfFrames("a", 3));
    r->startRoutine(r->startsEndOfFrameWaiter());
    r->startRoutine(r->endsOfFrames("b", 1));
    run.frame();
    // "started" comes last although its starter was begun before "b": it joined the end-of-frame
    // waiters during the step, when "a" and "b" were already waiting.
    EXPECT_EQ(j, (Journal{"a end of 1", "b end of 1", "started end of 1"}));
    run.frames(3);
    EXPECT_EQ(j, (Journal{"a end of 1", "b end of 1", "started end of 1", "a end of 2", "a end of 3"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppedByOneItStartedRunsOnToItsWaitThenEnds) {
    RoutineHandle parent;
    parent = r->startRoutine(r->stoppedByItsChild(&parent));
    run.frames(3);
    // The child notes first because it runs inside the parent's start call in frame 1. It then
    // resumes in frame 2, unaffected by the end of the routine that started it.
    EXPECT_EQ(j, (Journal{"child stopped parent", "parent runs on to its wait", "child resumed 2"}));
    EXPECT_FALSE(parent.isRunning());
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(TimeTest, ClocksAndFixedSteps) {
    Engine engine;
    struct Fixed : Component {
        ENGINE_COMPONENT(Fixed)
        int steps = 0;
        void onFixedUpdate() override { ++steps; }
    };
    auto& f = engine.createObject("f").addComponent<Fixed>();
    HeadlessRunner run(engine);
    run.runFor(1.0f);
    EXPECT_NEAR(engine.time().time(), 1.0f, 1e-3);
    // Fifty steps in one second mean a fixed step of 0.02 s. The tolerance of one allows for
    // rounding at the edge of the interval.
    EXPECT_NEAR(f.steps, 50, 1);
    engine.time().setTimeScale(0.5f);
    run.runFor(1.0f);
    // Half speed adds 0.5 s of game time to the first second, while the unscaled clock goes on to
    // 2 s.
    EXPECT_NEAR(engine.time().time(), 1.5f, 1e-3);
    EXPECT_NEAR(engine.time().unscaledTime(), 2.0f, 1e-3);
    EXPECT_NEAR(engine.time().deltaTime(), 0.5f / 60, 1e-5);
    EXPECT_NEAR(engine.time().smoothDeltaTime(), 0.5f / 60, 1e-3);
    // A negative scale is stored as 0, so game time can be halted but not run backwards.
    engine.time().setTimeScale(-1);
    EXPECT_EQ(engine.time().timeScale(), 0);
}

} // namespace
