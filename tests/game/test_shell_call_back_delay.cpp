/*
 * Checks the delayed-call service: a callback is queued with a wait in seconds and runs once when
 * that much game time has passed. The tests queue callbacks that record their label and the clock,
 * drive the engine forward, and then read the record. They also cover a scene load during the
 * wait, a callback that throws, an empty callback and a stopped clock.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/CallBackDelay.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

struct CallBackDelayTest : ShellTest {
    std::vector<std::pair<std::string, double>> fired;
    CallBackDelayTest() {
        engine.registerScene(0, "title", [](engine::Engine& e) { e.createObject("title object"); });
        engine.registerScene(1, "match", [](engine::Engine& e) { e.createObject("match object"); });
        run.loadScene(0);
    }
    // The returned callback keeps a pointer to the fixture, so it may only fire while the test is
    // alive. The time is read when it fires, not when it is queued.
    std::function<void()> note(std::string what) {
        return [this, what] { fired.emplace_back(what, engine.time().timePrecise()); };
    }
};

TEST_F(CallBackDelayTest, CallsFireOnceInOrderOfTheirDelays) {
    // The longer wait is queued first, so firing in order of delay cannot be mistaken for firing
    // in order of queuing.
    CallBackDelay::Instace().LateCall(1.5f, note("win sound"));
    CallBackDelay::Instace().LateCall(0.2f, note("turn banner"));
    const double start = engine.time().timePrecise();
    run.runFor(3.0f);

    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, "turn banner");
    EXPECT_EQ(fired[1].first, "win sound");
    EXPECT_NEAR(fired[0].second - start, 0.2, 0.02);
    EXPECT_NEAR(fired[1].second - start, 1.5, 0.02);
}

TEST_F(CallBackDelayTest, ServiceIsOneSurvivingObjectAndCallsOutliveASceneLoad) {
    CallBackDelay& service = CallBackDelay::Instace();
    EXPECT_EQ(&CallBackDelay::Instace(), &service);
    EXPECT_EQ(service.gameObject().name(), "CallBackDelay");

    service.LateCall(1.0f, note("after load"));
    run.runFor(0.3f);
    run.loadScene(1);
    // The old scene's object is gone, which shows that the load really destroyed things while the
    // service and its pending call lived on.
    EXPECT_EQ(engine.find("title object"), nullptr);
    // The wait of 1.0 s is passed across the load: 0.3 s before it and 1.0 s after.
    run.runFor(1.0f);

    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(&CallBackDelay::Instace(), &service);
}

TEST_F(CallBackDelayTest, ThrowingCallbackIsLoggedAndOthersStillFire) {
    CallBackDelay::Instace().LateCall(0.1f, [] { throw std::runtime_error("the banner is gone"); });
    CallBackDelay::Instace().LateCall(0.1f, note("second"));
    CallBackDelay::Instace().LateCall(0.1f, {}); // nothing to call
    const auto before = engine.log().nextIndex();
    run.runFor(0.5f);

    EXPECT_EQ(fired.size(), 1u);
    const auto entries = engine.log().since(before);
    // Exactly one entry is expected: the throwing callback logs its error, while the empty one
    // adds neither a log entry nor a record in fired.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
    EXPECT_NE(entries[0].text.find("the banner is gone"), std::string::npos);
}

TEST_F(CallBackDelayTest, WaitsCountScaledTime) {
    CallBackDelay::Instace().LateCall(0.2f, note("paused"));
    engine.time().setTimeScale(0);
    run.runFor(1.0f);
    EXPECT_TRUE(fired.empty());
    engine.time().setTimeScale(1);
    // None of the paused second counted towards the wait, so the full 0.2 s has to pass after the
    // clock starts again, and 0.3 s covers it.
    run.runFor(0.3f);
    EXPECT_EQ(fired.size(), 1u);
}

} // namespace
