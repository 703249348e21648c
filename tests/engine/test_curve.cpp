#include "engine/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct Sample {
    float time;
    float expected;
};

void expectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples, float tolerance = 1e-5f) {
    for (const auto& s : samples) EXPECT_NEAR(curve.evaluate(s.time), s.expected, tolerance) << "t=" << s.time;
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.evaluate(0.5f), 0.0f);
    AnimationCurve one;
    one.addKey(Keyframe(2.0f, 7.0f, 5.0f, 5.0f));
    expectSamples(one, {{-10.0f, 7.0f}, {2.0f, 7.0f}, {10.0f, 7.0f}});
}

// Hermite with flat tangents: 3s^2 - 2s^3 (scaled) between the keys.
TEST(AnimationCurve, HermiteTable) {
    expectSamples(AnimationCurve::easeInOut(0, 0, 1, 1),
                  {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}});
    // Segment length 2 scales the tangents: v(s) = 10 + 10(3s^2-2s^3).
    expectSamples(AnimationCurve::easeInOut(1, 10, 3, 20), {{1.5f, 11.5625f}, {2.0f, 15.0f}});
    expectSamples(AnimationCurve::linear(0, 0, 2, 4), {{0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}});
    expectSamples(AnimationCurve::constant(0, 1, 3), {{0.3f, 3.0f}, {0.9f, 3.0f}});

    // Out-tangent 2 on the left key, in-tangent 0 on the right, dt = 1:
    // h(0.5) = 0.5*0 + 0.125*2 + 0.5*1 + (-0.125)*0 = 0.75.
    AnimationCurve skew({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    expectSamples(skew, {{0.5f, 0.75f}, {0.25f, 0.15625f + 0.28125f}});

    // Three keys: each segment uses its own neighbours.
    AnimationCurve three({Keyframe(0, 0), Keyframe(1, 1), Keyframe(3, -1)});
    expectSamples(three, {{0.5f, 0.5f}, {2.0f, 0.0f}, {1.5f, 1.0f - 2.0f * 0.15625f}});
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5)});
    expectSamples(step, {{0.0f, 1.0f}, {0.99f, 1.0f}, {1.0f, 5.0f}});
}

TEST(AnimationCurve, WrapModes) {
    AnimationCurve ramp = AnimationCurve::linear(1, 0, 3, 2); // v = t - 1 on [1, 3]
    struct Case {
        WrapMode mode;
        float before;   // value at t = 0.5
        float after;    // value at t = 3.5
        float farAfter; // value at t = 6.5
    } cases[] = {
        {WrapMode::Default, 0.0f, 2.0f, 2.0f},
        {WrapMode::Clamp, 0.0f, 2.0f, 2.0f},
        {WrapMode::ClampForever, 0.0f, 2.0f, 2.0f},
        {WrapMode::Loop, 1.5f, 0.5f, 1.5f},
        {WrapMode::PingPong, 0.5f, 1.5f, 1.5f},
        {static_cast<WrapMode>(3), 0.0f, 2.0f, 2.0f}, // unknown numbers clamp
    };
    for (const auto& c : cases) {
        ramp.preWrapMode = c.mode;
        ramp.postWrapMode = c.mode;
        EXPECT_NEAR(ramp.evaluate(0.5f), c.before, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(ramp.evaluate(3.5f), c.after, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(ramp.evaluate(6.5f), c.farAfter, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(ramp.evaluate(2.0f), 1.0f, 1e-5f);
        EXPECT_TRUE(std::isfinite(ramp.evaluate(std::numeric_limits<float>::infinity())));
        EXPECT_EQ(ramp.evaluate(std::nanf("")), 0.0f);
    }
    // Pre and post modes are independent.
    ramp.preWrapMode = WrapMode::Clamp;
    ramp.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(ramp.evaluate(-4.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(ramp.evaluate(4.0f), 1.0f, 1e-5f);
}

TEST(AnimationCurve, WeightedKeys) {
    // Default weights of 1/3 give exactly the Hermite curve.
    Keyframe a(0, 0, 0, 2);
    Keyframe b(1, 1, 0, 0);
    a.weightedMode = WeightedMode::Out;
    b.weightedMode = WeightedMode::In;
    AnimationCurve thirds({a, b});
    expectSamples(thirds, {{0.5f, 0.75f}, {0.25f, 0.4375f}});

    // Flat tangents, both weights 1: Bezier control points x = 0, 1, 0, 1 and
    // y = 0, 0, 1, 1. At u = 1/4: x = 3(3/4)^2(1/4) + (1/4)^3 = 0.4375 and
    // y = 3(3/4)(1/4)^2 + (1/4)^3 = 0.15625; u = 3/4 mirrors it; u = 1/2 gives (1/2, 1/2).
    Keyframe c(0, 0);
    Keyframe d(1, 1);
    c.weightedMode = WeightedMode::Both;
    d.weightedMode = WeightedMode::Both;
    c.outWeight = 1.0f;
    d.inWeight = 1.0f;
    AnimationCurve heavy({c, d});
    expectSamples(heavy, {{0.5f, 0.5f}, {0.4375f, 0.15625f}, {0.5625f, 0.84375f}}, 1e-4f);

    // Out-weight 0 on the left, 1/3 on the right, flat tangents: control points
    // x = 0, 0, 2/3, 1 and y = 0, 0, 1, 1. At u = 1/2: x = 3(1/8)(2/3) + 1/8 = 0.375,
    // y = 3/8 + 1/8 = 0.5.
    Keyframe e(0, 0);
    e.weightedMode = WeightedMode::Out;
    e.outWeight = 0.0f;
    AnimationCurve light({e, Keyframe(1, 1)});
    expectSamples(light, {{0.375f, 0.5f}}, 1e-4f);

    // Weights only count on the side the mode names.
    Keyframe f(0, 0, 0, 0);
    f.outWeight = 1.0f; // mode None: ignored
    AnimationCurve ignored({f, Keyframe(1, 1)});
    expectSamples(ignored, {{0.25f, 0.15625f}});
}

TEST(AnimationCurve, KeyEditing) {
    AnimationCurve curve;
    EXPECT_EQ(curve.addKey(Keyframe(1, 1)), 0);
    EXPECT_EQ(curve.addKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.addKey(Keyframe(0.5f, 2)), 1);
    EXPECT_EQ(curve.addKey(Keyframe(0.5f, 9)), -1); // time taken
    EXPECT_EQ(curve.addKey(Keyframe(std::nanf(""), 9)), -1);
    EXPECT_EQ(curve.length(), 3);

    EXPECT_EQ(curve.moveKey(1, Keyframe(2, 3)), 2); // moves to the end
    EXPECT_EQ(curve.keys()[2].value, 3.0f);
    EXPECT_EQ(curve.moveKey(2, Keyframe(0, 4)), 2); // time taken: keeps time 2, takes the value
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_EQ(curve.keys()[2].value, 4.0f);
    EXPECT_EQ(curve.moveKey(5, Keyframe(9, 9)), -1);

    EXPECT_TRUE(curve.removeKey(0));
    EXPECT_FALSE(curve.removeKey(-1));
    EXPECT_FALSE(curve.removeKey(2));
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 1.0f);

    curve.setKeys({Keyframe(3, 0), Keyframe(1, 1), Keyframe(2, 2)});
    EXPECT_EQ(curve.keys()[0].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 3.0f);
}

TEST(AnimationCurve, KeysAtEqualTimesFromSetKeysEvaluateWithoutDividingByZero) {
    AnimationCurve curve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(0.5f, 2), Keyframe(1, 3)});
    EXPECT_NEAR(curve.evaluate(0.5f), 2.0f, 1e-6f); // the later key of the pair starts the next segment
    EXPECT_TRUE(std::isfinite(curve.evaluate(0.49f)));
    EXPECT_NEAR(curve.evaluate(1.0f), 3.0f, 1e-6f);
}

// A curve read from outside may put a key at an infinite time; repeating it
// must not turn the time into NaN and read past the last key.
TEST(AnimationCurve, RepeatingACurveWithAKeyAtAnInfiniteTimeHoldsTheEndValue) {
    const float inf = std::numeric_limits<float>::infinity();
    for (WrapMode mode : {WrapMode::Loop, WrapMode::PingPong}) {
        AnimationCurve curve({Keyframe(-inf, 1, 2, 2), Keyframe(0, 5)});
        curve.preWrapMode = mode;
        curve.postWrapMode = mode;
        EXPECT_EQ(curve.evaluate(0.25f), 5.0f) << static_cast<int>(mode);
        EXPECT_EQ(curve.evaluate(1e30f), 5.0f) << static_cast<int>(mode);
    }
}

TEST(AnimationCurve, ASegmentWithoutEndOrAKeyWithoutTimeGivesNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve open({Keyframe(-inf, 1, 0, 2), Keyframe(0, 5)});
    EXPECT_EQ(open.evaluate(-1.0f), 1.0f); // inside the endless segment: its start holds
    const AnimationCurve withNan({Keyframe(1, 1), Keyframe(std::nanf(""), 5), Keyframe(0, 0)});
    ASSERT_EQ(withNan.length(), 2);
    EXPECT_NEAR(withNan.evaluate(1.0f), 1.0f, 1e-6f);
}

} // namespace
} // namespace engine
