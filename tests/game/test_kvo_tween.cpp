/*
 * Runs tweens on a headless engine and checks the life of their controllers. DoAnimate takes a
 * controller from the front of the pool, or makes one when the pool is empty, and appends it to
 * the active list. The controller then moves its target over the following frames and returns to
 * the pool when the tween finishes, is stopped or loses its target. The pool, the active list and
 * the counter are static, so they outlast an engine and must be reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/resources.h"
#include "game/kvo/Animation2D.h"
#include "game/kvo/TweenController.h"

using engine::Vec3;
using KVO::Animation2D;
using KVO::KVOAnimationCurve;
using Mode = KVO::Animation2D::AnimationMode;

namespace {

// A curve set whose three axes share one straight rise from (0, 0) to (1, 1).
std::shared_ptr<KVOAnimationCurve> straight() {
    return std::make_shared<KVOAnimationCurve>(
        std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::linear(0, 0, 1, 1)));
}

struct KvoTween : ::testing::Test {
    engine::Engine engine;
    // Declared after the engine because it is built from a reference to it.
    engine::HeadlessRunner run{engine};

    KvoTween() {
        engine.setResources(std::make_unique<engine::Resources>(ZANDRI_SOURCE_ASSETS_DIR));
        Animation2D::ResetForTests();
    }
    // The body runs before the members are destroyed, so the static lists are reset while the
    // engine still exists.
    ~KvoTween() override { Animation2D::ResetForTests(); }

    engine::SceneObject& object(const std::string& name, Vec3 position = {}) {
        auto& o = engine.createObject(name);
        o.setLocalPosition(position);
        return o;
    }
    // Asks for exactly one entry, so a controller that was put into the pool twice fails as well.
    static bool inPool(const engine::Ref<TweenController>& c) {
        return std::count(Animation2D::pool.begin(), Animation2D::pool.end(), c) == 1;
    }
    // The controller of the tween started last.
    static engine::Ref<TweenController> last() { return Animation2D::activeAnimationsTweens.back(); }
};

TEST_F(KvoTween, PreFillIsCappedAndHappensOnce) {
    Animation2D::CacheAnimation2D(100);
    EXPECT_EQ(Animation2D::pool.size(), 30u);
    EXPECT_NE(engine.find("TweenController_1"), nullptr);
    EXPECT_NE(engine.find("TweenController_10"), nullptr);
    EXPECT_TRUE(engine.find("TweenController_1")->survivesSceneLoads());
    // The pool has been set up by now, so this request adds nothing and the counter stays at 30.
    Animation2D::CacheAnimation2D(5);
    EXPECT_EQ(Animation2D::Counter, 30);

    Animation2D::ResetForTests();
    // A negative request creates no controller but still marks the pool as set up, which is why
    // the later request for 3 has no effect either.
    Animation2D::CacheAnimation2D(-5);
    EXPECT_EQ(Animation2D::Counter, 0);
    EXPECT_TRUE(Animation2D::tweenControllerPoolInitiated);
    Animation2D::CheckIfTweenControllerInitated_IfNotThenInitiate(3);
    EXPECT_EQ(Animation2D::Counter, 0);
}

TEST_F(KvoTween, PoolHandsOutTheOldestAndTakesFinishedTweensBack) {
    Animation2D::CacheAnimation2D(2);
    const auto first = Animation2D::pool.front();
    auto& a = object("a");
    Animation2D::DoAnimate(a, {1, 0, 0}, Mode::LocalPosition, false, 0, straight(), 0.1f, {1, 1, 1});
    EXPECT_EQ(last(), first);
    EXPECT_EQ(Animation2D::pool.size(), 1u);
    // Even with a delay of 0 the controller is not yet enabled when DoAnimate returns.
    EXPECT_FALSE(first->enabled());

    // Two more than the pool holds: the pool grows on demand.
    Animation2D::DoAnimate(a, {1, 0, 0}, Mode::LocalPosition, false, 0, straight(), 0.1f, {1, 1, 1});
    Animation2D::DoAnimate(a, {1, 0, 0}, Mode::LocalPosition, false, 0, straight(), 0.1f, {1, 1, 1});
    // Counter tells how many controllers were created: two from the pre-fill and one for the third
    // tween.
    EXPECT_EQ(Animation2D::Counter, 3);
    run.runFor(0.3f);
    EXPECT_TRUE(Animation2D::activeAnimationsTweens.empty());
    EXPECT_EQ(Animation2D::pool.size(), 3u);
    EXPECT_EQ(a.localPosition().x, 1.0f); // the end value is written exactly

    // Returning a controller twice changes nothing.
    Animation2D::DeactivateAndAddToPool(first);
    EXPECT_EQ(Animation2D::pool.size(), 3u);
    // A null curve is refused without using up a controller, as the unchanged pool size below
    // shows.
    EXPECT_THROW(Animation2D::DoAnimate(a, {}, Mode::LocalPosition, false, 0, nullptr, 1, {1, 1, 1}),
                 std::invalid_argument);
    EXPECT_EQ(Animation2D::pool.size(), 3u);
}

TEST_F(KvoTween, StartValueIsReadWhenTheDelayEnds) {
    auto& a = object("a");
    Animation2D::DoAnimate(a, {10, 0, 0}, Mode::LocalPosition, false, 0.5f, straight(), 1, {1, 1, 1});
    run.runFor(0.4f);
    EXPECT_EQ(a.localPosition().x, 0.0f);
    // Moved during the delay. After 0.6 s about 0.1 s of the tween has run, which puts x near 2 +
    // 0.1 * 8 = 2.8; a start value taken at the call would give about 1.
    a.setLocalPosition({2, 0, 0});
    run.runFor(0.2f);
    EXPECT_GE(a.localPosition().x, 2.0f);
    EXPECT_LT(a.localPosition().x, 4.0f); // about a tenth of the way from 2, not from 0
    run.runFor(1.0f);
    EXPECT_EQ(a.localPosition().x, 10.0f);
}

TEST_F(KvoTween, AngleRule) {
    // 180.9 is kept while 181 becomes 181 - 360 = -179, so the switch does not lie at 180 itself.
    // Negative angles pass unchanged.
    const std::pair<float, float> cases[] = {{270, -90}, {190, -170}, {180.9f, 180.9f}, {181, -179},
                                             {180, 180}, {0, 0},      {-30, -30},       {359.5f, -0.5f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(TweenController::ChangeToMyFormatFloat(in), out) << in;
    const Vec3 v = TweenController::ChangeToMyFormat({200, 10, 300});
    EXPECT_FLOAT_EQ(v.x, -160);
    EXPECT_FLOAT_EQ(v.y, 10);
    EXPECT_FLOAT_EQ(v.z, -60);
}

TEST_F(KvoTween, RotationRunsThroughZeroAfterTheAngleRule) {
    auto& a = object("a");
    a.setLocalEulerAngles({0, 0, 270});
    // The start angle 270 is taken as -90, so the tween climbs 180 degrees through 0 instead of
    // falling from 270 to 90. After 0.3 s it is near -90 + 0.3 * 180 = -36.
    Animation2D::DoAnimate(a, {0, 0, 90}, Mode::LocalEulerAngles, false, 0, straight(), 1, {1, 1, 1});
    const auto controller = last();
    run.runFor(0.3f);
    EXPECT_LT(controller->actualFrom().z, 0.0f); // on the way from -90 up through 0
    EXPECT_GT(controller->actualFrom().z, -90.0f);
    run.runFor(0.9f);
    EXPECT_NEAR(a.localEulerAngles().z, 90.0f, 1e-3f);

    auto& b = object("b");
    Animation2D::DoAnimate(b, {0, 0, 190}, Mode::EulerAngles, false, 0, straight(), 1, {1, 1, 1});
    run.frame();
    // The end angle follows the same rule: 190 - 360 = -170.
    EXPECT_FLOAT_EQ(last()->To.z, -170.0f);
}

TEST_F(KvoTween, DeviationScalesOnlyInteriorKeys) {
    // The middle key is the one that a deviation may scale. The first and last keys keep their
    // values 0 and 1, so the tween still starts and ends where it should.
    auto three = std::make_shared<engine::AnimationCurve>(std::vector<engine::Keyframe>{
        engine::Keyframe(0, 0, 1, 1), engine::Keyframe(0.5f, 0.5f, 1, 1), engine::Keyframe(1, 1, 1, 1)});
    auto& a = object("a");
    Animation2D::DoAnimate(a, {4, 4, 4}, Mode::LocalPosition, false, 0, std::make_shared<KVOAnimationCurve>(three), 1,
                           {2, 1, 1});
    const auto working = last()->workingCurves();
    // The x deviation of 2 turns the middle value 0.5 into 1.0; y has a deviation of 1 and stays
    // at 0.5.
    EXPECT_FLOAT_EQ(working->Curve_X->evaluate(0.5f), 1.0f); // full distance at mid-leg on x
    EXPECT_FLOAT_EQ(working->Curve_Y->evaluate(0.5f), 0.5f);
    // Scaling works on a copy, so a curve set can be shared between tweens with different
    // deviations.
    EXPECT_FLOAT_EQ(three->keys()[1].value, 0.5f); // the caller's curve is untouched
    run.runFor(1.2f);
    EXPECT_EQ(a.localPosition().x, 4.0f);

    // Two keys only: any deviation leaves the default curve as it is.
    Animation2D::DoAnimate(a, {0, 0, 0}, Mode::LocalPosition, false, 0, std::make_shared<KVOAnimationCurve>(), 1,
                           {5, 5, 5});
    for (float f : {0.25f, 0.5f, 0.75f})
        EXPECT_FLOAT_EQ(last()->workingCurves()->Curve_Z->evaluate(f), KVOAnimationCurve().Curve_Z->evaluate(f));
}

TEST_F(KvoTween, RepeatingTweenGoesBackAndForthAndAReusedControllerStartsForward) {
    auto& a = object("a");
    // With a single pooled controller, the second tween below is bound to get the one that the
    // first tween used.
    Animation2D::CacheAnimation2D(1);
    Animation2D::DoAnimate(a, {10, 0, 0}, Mode::LocalPosition, true, 0, straight(), 0.5f, {1, 1, 1});
    const auto controller = last();
    // A leg lasts 0.5 s, so the checks at about 0.75, 1.25 and 1.75 s fall in the middle of the
    // second, third and fourth legs, away from the turning points.
    run.runFor(0.75f);
    EXPECT_TRUE(controller->goingReverse());
    EXPECT_EQ(controller->loops(), 1.0f);
    run.runFor(0.5f);
    EXPECT_FALSE(controller->goingReverse());
    EXPECT_EQ(controller->loops(), 2.0f);
    EXPECT_LT(a.localPosition().x, 6.0f); // back near the start, heading out again
    run.runFor(0.5f);
    EXPECT_TRUE(controller->goingReverse());

    // Stopped on a backward leg on purpose: the direction left in the controller must be cleared
    // before it serves b.
    Animation2D::StopAndRemoveAllAnimations(a);
    EXPECT_TRUE(inPool(controller));
    auto& b = object("b");
    Animation2D::DoAnimate(b, {10, 0, 0}, Mode::LocalPosition, true, 0, straight(), 0.5f, {1, 1, 1});
    EXPECT_EQ(last(), controller);
    run.runFor(0.2f);
    EXPECT_FALSE(controller->goingReverse());
    EXPECT_GT(b.localPosition().x, 0.0f);
}

TEST_F(KvoTween, StopRemovesEveryTweenOfTheTargetOnly) {
    auto& a = object("a");
    auto& b = object("b");
    // Several neighbouring entries for one target show that removing one from the active list does
    // not skip the next.
    for (int i = 0; i < 3; ++i)
        Animation2D::DoAnimate(a, {10, 0, 0}, Mode::LocalPosition, true, 0, straight(), 1, {1, 1, 1});
    Animation2D::DoAnimate(b, {10, 0, 0}, Mode::LocalPosition, false, 0, straight(), 1, {1, 1, 1});
    run.runFor(0.2f);
    Animation2D::StopAndRemoveAllAnimations(a);
    EXPECT_EQ(Animation2D::activeAnimationsTweens.size(), 1u);
    // The three controllers of a are back, while the one that moves b is still out.
    EXPECT_EQ(Animation2D::pool.size(), 3u);
    const float stoppedAt = a.localPosition().x;
    const float bBefore = b.localPosition().x;
    run.runFor(0.2f);
    EXPECT_EQ(a.localPosition().x, stoppedAt);
    EXPECT_GT(b.localPosition().x, bBefore);
}

TEST_F(KvoTween, DestroyedTargetReturnsTheControllerSilently) {
    auto& a = object("a");
    auto& b = object("b");
    Animation2D::DoAnimate(a, {10, 0, 0}, Mode::LocalPosition, true, 0, straight(), 1, {1, 1, 1});
    const auto running = last();
    // The delay of 1 s means that this controller is still waiting when its target disappears,
    // while the first is in the middle of a leg.
    Animation2D::DoAnimate(b, {10, 0, 0}, Mode::LocalPosition, false, 1, straight(), 1, {1, 1, 1});
    const auto waiting = last();
    run.runFor(0.2f);
    // Taken just before the targets are destroyed, so that earlier log entries do not count.
    const auto logged = engine.log().nextIndex();
    engine.destroy(a);
    engine.destroy(b);
    // Long enough for the waiting tween to pass the end of its delay, the moment when it would
    // read its start value.
    run.runFor(1.2f);
    EXPECT_TRUE(inPool(running));
    EXPECT_TRUE(inPool(waiting));
    EXPECT_TRUE(Animation2D::activeAnimationsTweens.empty());
    EXPECT_TRUE(engine.log().since(logged).empty());
}

TEST_F(KvoTween, NamedCurvesComeFromTheCurveResources) {
    // Three numbers do not make a curve. The lookup must log an error with the resource name and
    // throw std::out_of_range, the same exception as for a name that does not exist.
    engine.resources().registerText("KVOData/AnimationData/Broken", "1,2,3$");
    Animation2D::CacheAnimation2D(0);
    for (const char* name : {"EaseIn", "EaseOut", "Overshoot"}) {
        const auto set = Animation2D::GetKVOAnimationCurveOfName(name);
        // A named set holds one curve object for its axes, so changing it through one axis would
        // change the others.
        EXPECT_EQ(set->Curve_X, set->Curve_Z) << name;
        EXPECT_FLOAT_EQ(set->Curve_X->evaluate(0), 0) << name;
        EXPECT_FLOAT_EQ(set->Curve_X->evaluate(1), 1) << name;
    }
    // The curve rises above 1 before it settles there, which carries the target past its end value
    // for a while.
    EXPECT_GT(Animation2D::GetKVOAnimationCurveOfName("Overshoot")->Curve_Y->evaluate(0.7f), 1.0f);
    EXPECT_THROW(Animation2D::GetKVOAnimationCurveOfName("Broken"), std::out_of_range);
    EXPECT_THROW(Animation2D::GetKVOAnimationCurveOfName("Missing"), std::out_of_range);
    const auto entries = engine.log().entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Error && e.text.find("\"Broken\"") != std::string::npos;
    }));
}

} // namespace
