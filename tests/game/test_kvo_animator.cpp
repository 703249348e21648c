/*
 * Checks the animator that moves, scales or turns an object along a curve, by issuing DoPosition
 * requests and then advancing frames to read the object's transform. A two-letter mode selects
 * what is written: GP the global position, LP the local position, LS the local scale, LE the local
 * angles. Accepted requests are recorded in two lists, the running routines and the target names,
 * and StopAnimation removes entries from both by name. Nothing moves until the runner advances the
 * engine, so each check on motion follows a run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/kvo/TormiAllUse.h"

using engine::Vec3;
using TormiTransformExtension::TormiAllUse;

namespace {

struct KvoAnimator : ::testing::Test {
    engine::Engine engine;
    engine::HeadlessRunner run{engine};
    TormiAllUse* animator = nullptr;

    KvoAnimator() {
        animator = &engine.createObject("Animator").addComponent<TormiAllUse>();
        run.frame();
    }
    // The instance handle is static and outlives the fixture's engine, so it is cleared before the
    // next test builds its own animator.
    ~KvoAnimator() override { TormiAllUse::_instance.reset(); }

    static TormiAllUse::CurvePtr curve(std::vector<engine::Keyframe> keys) {
        return std::make_shared<engine::AnimationCurve>(std::move(keys));
    }
    static TormiAllUse::CurvePtr straight() {
        return std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::linear(0, 0, 1, 1));
    }
};

TEST_F(KvoAnimator, GlobalPositionWaitsThenFollowsTheCurve) {
    EXPECT_EQ(TormiAllUse::_instance.get(), animator);
    auto& x = engine.createObject("x");
    animator->DoPosition(x, {0, 0, 0}, {10, 0, 0}, 1, 2, straight(), "GP");
    // The request waits 1 second and then runs for 2. At 0.95 s it is still waiting; at 1.95 s it
    // is 0.95 / 2 through, so x is about 4.75; at 3.45 s it has ended.
    run.runFor(0.95f);
    EXPECT_EQ(x.position().x, 0.0f);
    run.runFor(1.0f);
    EXPECT_NEAR(x.position().x, 5.0f, 0.5f);
    run.runFor(1.5f);
    EXPECT_LE(x.position().x, 10.0f);
    EXPECT_GT(x.position().x, 9.5f);
    EXPECT_FALSE(animator->inst.back().isRunning());
    EXPECT_EQ(animator->storedTransformName.size(), 1u); // a finished request stays recorded
}

TEST_F(KvoAnimator, CurveOutputIsClampedToTheRange) {
    struct Case {
        const char* mode;
        TormiAllUse::CurvePtr curve;
        float lowest, highest; // bounds of every value written
    };
    // Without the clamp the LP curve's peak of 1.3 would write 13 and the LS curve's dip to -0.5
    // would write -5.
    const Case cases[] = {
        {"LP", curve({{0, 0, 0, 0}, {0.5f, 1.3f, 0, 0}, {1, 1, 0, 0}}), 0, 10}, // overshoot held at the target
        {"LS", curve({{0, 0, 0, 0}, {0.5f, -0.5f, 0, 0}, {1, 0, 0, 0}}), 0, 0}, // dip below 0 holds the start
        {"LE", straight(), 0, 10},
    };
    for (const Case& c : cases) {
        auto& x = engine.createObject(std::string("x") + c.mode);
        // The scale starts at zero so that a value read before the first write cannot break the LS
        // case's upper bound of 0.
        x.setLocalScale({0, 0, 0});
        animator->DoPosition(x, {0, 0, 0}, {10, 0, 0}, 0, 1, c.curve, c.mode);
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 70; ++i) {
            run.frame();
            const float v = std::string(c.mode) == "LP"   ? x.localPosition().x
                            : std::string(c.mode) == "LS" ? x.localScale().x
                                                          : x.localEulerAngles().x;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_GE(lowest, c.lowest - 1e-3f) << c.mode;
        EXPECT_LE(highest, c.highest + 1e-3f) << c.mode;
    }
}

// Modes are matched exactly, including case and trailing spaces. The target's name is still noted
// in newTransformName, but neither list gains an entry.
TEST_F(KvoAnimator, UnknownModesStartNothing) {
    auto& x = engine.createObject("x");
    for (const char* mode : {"gp", "XX", "", "GP "}) {
        animator->DoPosition(x, {0, 0, 0}, {10, 0, 0}, 0, 1, straight(), mode);
        EXPECT_TRUE(animator->inst.empty()) << mode;
        EXPECT_TRUE(animator->storedTransformName.empty()) << mode;
        EXPECT_EQ(animator->newTransformName, "x");
    }
    run.runFor(0.5f);
    EXPECT_EQ(x.position().x, 0.0f);
}

TEST_F(KvoAnimator, StopByNameStopsEveryRequestOnObjectsOfThatName) {
    auto& target = engine.createObject("card");
    auto& twin = engine.createObject("card");
    auto& other = engine.createObject("other");
    animator->DoPosition(target, {0, 0, 0}, {1, 0, 0}, 0, 0.05f, straight(), "GP"); // finishes long before the stop
    run.runFor(0.5f);
    for (const char* mode : {"GP", "LS", "LE"})
        animator->DoPosition(target, {0, 0, 0}, {10, 10, 10}, 0, 5, straight(), mode);
    animator->DoPosition(twin, {0, 0, 0}, {10, 0, 0}, 0, 5, straight(), "LP");
    animator->DoPosition(other, {0, 0, 0}, {10, 0, 0}, 0, 5, straight(), "LP");
    // One finished request, three on the target, one on its twin and one on the other object. The
    // stop matches names, not objects, so it removes the first five, the finished one included.
    ASSERT_EQ(animator->inst.size(), 6u);
    run.runFor(0.5f);

    animator->StopAnimation(target);
    ASSERT_EQ(animator->storedTransformName, std::vector<std::string>{"other"});
    ASSERT_EQ(animator->inst.size(), 1u);
    EXPECT_TRUE(animator->inst[0].isRunning());
    // Read after the stop, so any later write by a stopped routine would show as a difference.
    const Vec3 targetAt = target.position();
    const float twinAt = twin.localPosition().x;
    const float otherAt = other.localPosition().x;
    run.runFor(0.5f);
    EXPECT_EQ(target.position().x, targetAt.x);
    EXPECT_EQ(twin.localPosition().x, twinAt);
    EXPECT_GT(other.localPosition().x, otherAt);
}

TEST_F(KvoAnimator, DestroyedTargetEndsItsRoutineQuietly) {
    auto& x = engine.createObject("x");
    animator->DoPosition(x, {0, 0, 0}, {10, 0, 0}, 0, 2, straight(), "GP");
    run.runFor(0.2f);
    engine.destroy(x);
    run.runFor(0.2f);
    EXPECT_FALSE(animator->inst[0].isRunning());
    // A missing curve is refused at the call itself. The live animator object serves as target
    // because x is already destroyed.
    EXPECT_THROW(animator->DoPosition(*engine.find("Animator"), {}, {}, 0, 1, nullptr, "GP"), std::invalid_argument);
}

} // namespace
