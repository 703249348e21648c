#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/tween/text_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

constexpr float kFrame = HeadlessRunner::kFrame;

struct TweenTest : ::testing::Test {
    Engine engine;
    HeadlessRunner run{engine};
    // Declared after engine because its initialiser creates the object there; members are built in
    // declaration order.
    SceneObject& obj = engine.createObject("target");
};

// ---- eases -----------------------------------------------------------------

TEST(TweenEase, TableOfValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the curve formulas. Out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The
    // back eases leave the 0..1 range on purpose: in-back at one half is 1 - 1.0876975 =
    // -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        // Outside 0..1 the time is clamped; NaN counts as the start.
        {Ease::OutQuad, -1.0f, 0.0f},
        {Ease::OutBack, 2.0f, 1.0f},
        {Ease::InQuad, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease) << " at " << c.t;

    // Walks the enum by number, so an ease is covered when its value lies between Linear and
    // InOutSine. The ends are compared exactly, since a tween has to land on its target without a
    // rounding error.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutSine); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(evaluateEase(ease, 0), 0.0f) << easeName(ease);
        EXPECT_EQ(evaluateEase(ease, 1), 1.0f) << easeName(ease);
    }
    // Many expected values below, such as 0.75 at half time, assume this default because their
    // tweens set no ease.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, BadArgumentsThrowAndStartNothing) {
    EXPECT_THROW(tweenLocalMove(obj, {1, 1, 1}, -1), std::invalid_argument);
    EXPECT_THROW(tweenScale(obj, {1, 1, 1}, std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(tweenFloat(
                     obj, nullptr, [](float) {}, 1, 1),
                 std::invalid_argument);
    auto h = tweenLocalMoveX(obj, 1, 1);
    EXPECT_THROW(h.setDelay(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(h.setEase(static_cast<Ease>(99)), std::invalid_argument);
    // The one active tween is the valid x move. The calls that threw added none, and the rejected
    // delay and ease left the running tween in place.
    EXPECT_EQ(activeTweenCount(), 1u);
}

// ---- transform properties --------------------------------------------------

struct PropertyCase {
    const char* name;
    // Tween functions go into the table directly; std::function gives them one type, so a single
    // loop can drive different properties.
    std::function<TweenHandle(SceneObject&, Vec3, float)> start;
    std::function<Vec3(const SceneObject&)> read;
};

TEST_F(TweenTest, PropertyIsMidwayPerOutQuadAtHalfTimeAndExactAtTheEnd) {
    const PropertyCase cases[] = {
        {"local move", tweenLocalMove, [](const SceneObject& o) { return o.localPosition(); }},
        {"scale", tweenScale, [](const SceneObject& o) { return o.localScale(); }},
    };
    // 0.3 has no exact float form, so the exact comparison at the end can expose a final value
    // that was interpolated and not written as given.
    const Vec3 to{10, -20, 0.3f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine.createObject(c.name);
        const Vec3 from = c.read(o);
        bool completed = false;
        auto h = c.start(o, to, 1.0f).onComplete([&] { completed = true; });
        EXPECT_EQ(c.read(o), from) << "nothing moves before the first tween phase";
        run.frames(30);
        // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75 of the way.
        EXPECT_TRUE(nearlyEqual(c.read(o), lerp(from, to, 0.75f), 1e-3f));
        run.frames(29);
        // 59 of 60 frames have run here; the next one must complete the tween, neither earlier nor
        // later.
        EXPECT_FALSE(completed);
        EXPECT_TRUE(h.isActive());
        run.frame();
        EXPECT_EQ(c.read(o), to);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(h.isActive());
    }
    EXPECT_EQ(activeTweenCount(), 0u);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherWriters) {
    struct Case {
        const char* name;
        std::function<TweenHandle(SceneObject&, float, float)> start;
        Vec3 expectedEnd; // started at (1, 2, 3), the other axes changed mid-way to 7
    };
    const Case cases[] = {
        {"x", tweenLocalMoveX, {9, 7, 7}},
        {"y", tweenLocalMoveY, {7, 9, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        obj.setLocalPosition({1, 2, 3});
        c.start(obj, 9, 0.5f);
        run.frames(10);
        // Someone else moves the object on every axis while the tween runs.
        obj.setLocalPosition({7, 7, 7});
        // With the ten frames before, this makes 30 frames, the full 0.5 s. The tween writes its
        // own axis to 9 and must leave the 7s on the other two.
        run.frames(20);
        EXPECT_EQ(obj.localPosition(), c.expectedEnd);
    }
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 target;
        Vec3 halfway;  // out-quad at half time: start + (target - start) * 0.75
        Vec3 readBack; // after the end, in [0, 360)
    };
    // The turn follows the smaller angle. From 350 to 10 it is +20 degrees, so three quarters of
    // it gives 350 + 15 = 365, which reads back as 5. Going through 180 would give 95 at that
    // point.
    const Case cases[] = {
        {"positive z", {0, 0, 0}, {0, 0, 15}, {0, 0, 11.25f}, {0, 0, 15}},
        {"negative target reads back normalised", {0, 0, 0}, {0, 0, -15}, {0, 0, 348.75f}, {0, 0, 345}},
        // The start reads as 345; folding back to 0 turns 15 degrees forward.
        {"fold back from a negative angle", {0, 0, -15}, {0, 0, 0}, {0, 0, 356.25f}, {0, 0, 0}},
        {"across zero", {0, 0, 350}, {0, 0, 10}, {0, 0, 5}, {0, 0, 10}},
        {"all three axes", {0, 0, 0}, {30, 40, 60}, {22.5f, 30, 45}, {30, 40, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        obj.setLocalEulerAngles(c.start);
        tweenLocalRotate(obj, c.target, 1.0f);
        run.frames(30);
        EXPECT_TRUE(nearlyEqual(obj.localEulerAngles(), c.halfway, 2e-2f))
            << obj.localEulerAngles().x << " " << obj.localEulerAngles().y << " " << obj.localEulerAngles().z;
        // Completes the full second, so no rotation tween is left to disturb the next case.
        run.frames(30);
        EXPECT_TRUE(nearlyEqual(obj.localEulerAngles(), c.readBack, 1e-3f));
    }
}

// The turn banner's pattern: kill the running fade, show the text, fade it out.
TEST_F(TweenTest, TextFadeIsKilledByTheTextAndRestartsFromTheNewOpacity) {
    Text& text = obj.addComponent<Text>();
    tweenTextAlpha(text, 0, 1.5f);
    run.frames(45); // half time: out-quad has covered three quarters
    EXPECT_NEAR(text.alpha(), 0.25f, 1e-3f);
    EXPECT_EQ(killTweens(obj), 0) << "the fade's target is the text, not its object";
    EXPECT_EQ(killTweens(text), 1);
    // The new fade has to start from this 1. If it started from the 0.25 left by the killed fade,
    // half time would read 0.0625.
    text.setAlpha(1);
    auto fade = tweenTextAlpha(text, 0, 1.5f);
    run.frames(45);
    EXPECT_NEAR(text.alpha(), 0.25f, 1e-3f);
    run.frames(45);
    EXPECT_EQ(text.alpha(), 0.0f);
    EXPECT_FALSE(fade.isActive());
}

// ---- timing ----------------------------------------------------------------

// Records the x position each hook sees, to place the tween phase in the frame.
class XProbe : public Component {
    ENGINE_COMPONENT(XProbe)
public:
    // Must be set before the next frame runs, since both hooks write through it without a check.
    std::vector<std::string>* journal = nullptr;

protected:
    void onUpdate() override { journal->push_back("update " + std::to_string(gameObject().localPosition().x)); }
    void onLateUpdate() override { journal->push_back("late " + std::to_string(gameObject().localPosition().x)); }
};

TEST_F(TweenTest, RunsAfterTicksAndBeforeLateTicksInScaledTime) {
    std::vector<std::string> j;
    obj.addComponent<XProbe>().journal = &j;
    run.frame();
    // Drops the entries of the frame before the tween, so the two hooks over two frames leave
    // exactly four.
    j.clear();
    tweenLocalMoveX(obj, 8, 0.1f).setEase(Ease::Linear);
    engine.time().setTimeScale(0.5f);
    run.frames(2); // 1/60 s of game time: a sixth of the way
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[0], "update 0.000000");
    // At half scale a frame advances 1/120 s, a twelfth of the 0.1 s duration: 8 / 12 = 0.667.
    // Update still saw 0 in the same frame, so the tween stepped between the two hooks. The text
    // is cut to ten characters to leave the rounded digits out.
    EXPECT_EQ(j[1].substr(0, 10), "late 0.666");
    EXPECT_NEAR(obj.localPosition().x, 8.0f / 6, 1e-4f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsRunningAndDelayedTweens) {
    SceneObject& delayed = engine.createObject("delayed");
    tweenLocalMoveX(obj, 10, 1.0f);
    tweenLocalMoveX(delayed, 10, 1.0f).setDelay(0.2f);
    run.frames(6);
    // Six frames have run: the first tween is under way and the other is still inside its 0.2 s
    // delay, so both states get frozen.
    const float held = obj.localPosition().x;
    engine.time().setTimeScale(0);
    run.frames(120);
    EXPECT_EQ(obj.localPosition().x, held);
    EXPECT_EQ(delayed.localPosition().x, 0.0f);
    EXPECT_EQ(activeTweenCount(), 2u);
    engine.time().setTimeScale(1);
    // 6 + 54 = 60 frames of running time finish the first tween. The delayed one needs 12 more for
    // its delay, which the last step of the test supplies.
    run.frames(54);
    EXPECT_EQ(obj.localPosition().x, 10.0f);
    EXPECT_LT(delayed.localPosition().x, 10.0f);
    run.frames(12);
    EXPECT_EQ(delayed.localPosition().x, 10.0f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItStarts) {
    tweenLocalMoveX(obj, 10, 1.0f).setDelay(0.5f);
    run.frames(15);
    EXPECT_EQ(obj.localPosition().x, 0.0f);
    obj.setLocalPosition({4, 0, 0}); // moved during the delay: the tween starts from here
    run.frames(15);
    EXPECT_NEAR(obj.localPosition().x, 4.0f, 1e-3f);
    run.frames(30);
    // Half a second after the delay ended, the move from 4 to 10 has covered three quarters: 4 +
    // 4.5 = 8.5. A start read at the call would have given 7.5.
    EXPECT_NEAR(obj.localPosition().x, 4 + 6 * 0.75f, 1e-3f);
    run.frames(30);
    EXPECT_EQ(obj.localPosition().x, 10.0f);
}

// Every step writes exactly the curve's value: time summed in double from the
// frame intervals, the position divided in double, then the ease and the
// blend in float. Compared bit for bit, lanes of three and of one alike, with
// and without a delay or rounding.
TEST_F(TweenTest, EveryStepWritesTheCurvesValueExactly) {
    struct Case {
        const char* name;
        Ease ease;
        float delay;
        bool snapping;
    };
    const Case cases[] = {
        {"default ease", kDefaultEase, 0, false},
        {"overshooting ease after a delay", Ease::OutBack, 0.25f, false},
        {"bounce, rounded", Ease::OutBounce, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& three = engine.createObject("three");
        SceneObject& one = engine.createObject("one");
        three.setLocalPosition({1.5f, -2, 0.25f});
        one.setLocalPosition({0, 7, 3});
        const Vec3 to{-3.75f, 9.5f, 2};
        const float duration = 0.7f;
        tweenLocalMove(three, to, duration).setEase(c.ease).setDelay(c.delay).setSnapping(c.snapping);
        tweenLocalMoveY(one, -4.25f, duration).setEase(c.ease).setDelay(c.delay).setSnapping(c.snapping);
        const Vec3 threeFrom = three.localPosition();
        const float oneFrom = one.localPosition().y;
        const auto blend = [&c](float from, float end, float k) {
            const float v = from + (end - from) * k;
            return c.snapping ? std::round(v) : v;
        };
        double elapsed = 0;
        for (int frame = 0; frame < 60; ++frame) {
            run.frame();
            elapsed += kFrame;
            const double position = elapsed - c.delay;
            if (elapsed + 1e-6 < c.delay) {
                EXPECT_EQ(three.localPosition(), threeFrom) << "frame " << frame;
                continue;
            }
            if (position + 1e-6 >= duration) {
                EXPECT_EQ(three.localPosition(), (Vec3{blend(0, to.x, 1), blend(0, to.y, 1), blend(0, to.z, 1)}));
                EXPECT_EQ(one.localPosition().y, blend(0, -4.25f, 1));
                break;
            }
            const float k = evaluateEase(c.ease, static_cast<float>(position / duration));
            const Vec3 got = three.localPosition();
            EXPECT_EQ(got.x, blend(threeFrom.x, to.x, k)) << "frame " << frame;
            EXPECT_EQ(got.y, blend(threeFrom.y, to.y, k)) << "frame " << frame;
            EXPECT_EQ(got.z, blend(threeFrom.z, to.z, k)) << "frame " << frame;
            EXPECT_EQ(one.localPosition(), (Vec3{0, blend(oneFrom, -4.25f, k), 3})) << "frame " << frame;
        }
        EXPECT_EQ(activeTweenCount(), 0u);
    }
}

TEST_F(TweenTest, ZeroDurationWritesTheEndInTheFirstPhase) {
    bool done = false;
    tweenScale(obj, {2, 2, 2}, 0).onComplete([&] { done = true; });
    // A duration of 0 does not complete inside the call; the write and the callback come with the
    // next frame's tween phase.
    run.frame();
    EXPECT_EQ(obj.localScale(), Vec3(2, 2, 2));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SnappingWritesWholeUnitsOnly) {
    tweenLocalMoveX(obj, 10, 1.0f).setEase(Ease::Linear).setSnapping();
    for (int i = 0; i < 60; ++i) {
        run.frame();
        const float x = obj.localPosition().x;
        // Unsnapped, the linear move advances a sixth of a unit per frame, so frame 1 would write
        // 0.1667. Checking after each frame catches a fraction that would be gone by the end.
        EXPECT_EQ(x, std::round(x)) << "frame " << i;
    }
    EXPECT_EQ(obj.localPosition().x, 10.0f);
}

TEST_F(TweenTest, SnappingSwitchedMidwayAppliesFromTheNextWrite) {
    // Sixths of a unit a frame: whole only every sixth frame.
    auto h = tweenLocalMoveX(obj, 10, 1.0f).setEase(Ease::Linear);
    run.frames(8);
    ASSERT_NE(obj.localPosition().x, std::round(obj.localPosition().x));
    h.setSnapping();
    run.frame();
    EXPECT_EQ(obj.localPosition().x, std::round(obj.localPosition().x));
    h.setSnapping(false);
    run.frame();
    EXPECT_NE(obj.localPosition().x, std::round(obj.localPosition().x));
}

// A running tween's ease and rounding may change on its way, to and from the
// defaults; every write follows the settings it finds, to the bit.
TEST_F(TweenTest, EaseAndSnappingChangedMidwayApplyFromTheNextWrite) {
    struct Change {
        int frame; // before which the settings change
        Ease ease;
        bool snapping;
    };
    const Change changes[] = {
        {8, kDefaultEase, true},   {14, Ease::Linear, true},   {20, Ease::Linear, false},
        {26, kDefaultEase, false}, {32, Ease::InCubic, false},
    };
    const float from = 0.5f;
    const float to = 9.25f;
    const float duration = 0.75f;
    obj.setLocalPosition({from, 0, 0});
    auto h = tweenLocalMoveX(obj, to, duration);
    Ease ease = kDefaultEase;
    bool snapping = false;
    double elapsed = 0;
    std::size_t next = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (next < std::size(changes) && changes[next].frame == frame) {
            ease = changes[next].ease;
            snapping = changes[next].snapping;
            h.setEase(ease).setSnapping(snapping);
            ++next;
        }
        run.frame();
        elapsed += kFrame;
        if (elapsed + 1e-6 >= duration) {
            EXPECT_EQ(obj.localPosition().x, to);
            break;
        }
        const float v = from + (to - from) * evaluateEase(ease, static_cast<float>(elapsed / duration));
        EXPECT_EQ(obj.localPosition().x, snapping ? std::round(v) : v) << "frame " << frame;
    }
    EXPECT_EQ(next, std::size(changes));
    EXPECT_FALSE(h.isActive());
}

// A handle kept in a variable stays its tween's when setters are chained on
// it; a chain on a temporary hands the same tween on.
TEST_F(TweenTest, ChainedSettersLeaveTheKeptHandleUsable) {
    auto h = tweenLocalMoveX(obj, 10, 1.0f);
    const TweenHandle chained = h.setEase(Ease::Linear).setDelay(0.5f);
    TweenHandle moved = tweenLocalMoveY(obj, 10, 1.0f).setEase(Ease::Linear).setSnapping();
    EXPECT_TRUE(h.isActive());
    EXPECT_TRUE(chained.isActive());
    EXPECT_TRUE(moved.isActive());
    h.kill();
    EXPECT_FALSE(chained.isActive());
    moved.kill(true);
    EXPECT_EQ(obj.localPosition().y, 10.0f);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// ---- kills, destruction, callbacks ----------------------------------------

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    SceneObject& other = engine.createObject("other");
    int completions = 0;
    auto move = tweenLocalMoveX(obj, 10, 1.0f).onComplete([&] { ++completions; });
    tweenScale(obj, {3, 3, 3}, 1.0f).onComplete([&] { ++completions; });
    auto otherMove = tweenLocalMoveX(other, 10, 1.0f);
    run.frames(20);
    const Vec3 pos = obj.localPosition();
    const Vec3 scale = obj.localScale();

    // The return value is the number of tweens ended: the move and the scale. The second call
    // finds nothing left on this target.
    EXPECT_EQ(killTweens(obj), 2);
    EXPECT_EQ(killTweens(obj), 0);
    run.frames(60);
    EXPECT_EQ(obj.localPosition(), pos);
    EXPECT_EQ(obj.localScale(), scale);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.isActive());
    EXPECT_EQ(other.localPosition().x, 10.0f) << "tweens of other targets go on";
    // Inactive because it finished, not because it was killed: 20 + 60 frames exceed its one
    // second.
    EXPECT_FALSE(otherMove.isActive());

    // Completing on kill writes the end value at once and runs the callback.
    auto h = tweenLocalMoveY(obj, 5, 1.0f).setDelay(1).onComplete([&] { ++completions; });
    // No frame has run since this tween started and its delay is still pending, yet kill(true)
    // goes straight to the end value.
    h.kill(true);
    EXPECT_EQ(obj.localPosition().y, 5.0f);
    EXPECT_EQ(completions, 1);
    // The handle refers to an ended tween now, so a second completing kill must not run the
    // callback again.
    h.kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TwoTweensOfOnePropertyBothRunAndTheLaterStartedWins) {
    tweenLocalMoveX(obj, 10, 1.0f);
    // Both tweens write x in the same phase. The later one steps second, so its value is the one
    // left at the end of the frame.
    auto later = tweenLocalMoveX(obj, -10, 2.0f);
    run.frames(30);
    EXPECT_EQ(activeTweenCount(), 2u);
    // The later tween read its start after the first one's write of frame 1.
    const float laterFrom = 10 * evaluateEase(Ease::OutQuad, 1 / 60.0f);
    // Half a second is a quarter of the later tween's 2 s. Its start is about 0.33, which puts x
    // near -4.19; the first tween alone would be at 7.5.
    EXPECT_NEAR(obj.localPosition().x, laterFrom + (-10 - laterFrom) * 0.4375f, 1e-3f); // out-quad at a quarter
    later.kill();
    run.frame();
    // The first tween started from 0 and still owns its own curve.
    EXPECT_NEAR(obj.localPosition().x, 10 * evaluateEase(Ease::OutQuad, 31 / 60.0f), 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    class Holder : public Component {
        ENGINE_COMPONENT(Holder)
    public:
        float value = 0;
    };
    SceneObject& owner = engine.createObject("owner");
    Holder& holder = owner.addComponent<Holder>();
    int completions = 0;
    auto move = tweenLocalMove(obj, {5, 5, 5}, 0.5f).onComplete([&] { ++completions; });
    // The accessors hold the component by reference, so they must not run once it is destroyed.
    // Naming the holder as target is what ties the tween's life to it.
    auto value = tweenFloat(
                     holder, [&holder] { return holder.value; }, [&holder](float v) { holder.value = v; }, 1, 0.5f)
                     .onComplete([&] { ++completions; });
    run.frames(5);
    engine.destroy(obj);
    // Destroys the component but not its object, so a target can disappear while its owner lives
    // on.
    engine.destroy(holder);
    EXPECT_FALSE(move.isActive()) << "a target whose destruction is pending already counts as gone";
    EXPECT_EQ(activeTweenCount(), 0u);
    run.frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(value.isActive());
    // Handles of ended tweens stay usable.
    move.setEase(Ease::Linear).setDelay(1).onComplete([] {}).kill(true);
    // kill(true) completes nothing on an ended tween, and the callback added just before it is not
    // run either.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(killTweens(owner), 0);
}

TEST_F(TweenTest, CompleteCallbacksRunInStartOrderAfterTheEndValueAndMayStartOrKillTweens) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    SceneObject& c = engine.createObject("c");
    std::vector<std::string> j;
    // Lives outside the callback that assigns it, so the chained tween can be queried after the
    // frame in which it started.
    TweenHandle chained;
    tweenLocalMoveX(a, 1, 0.5f).onComplete([&] {
        j.push_back("a at " + std::to_string(static_cast<int>(a.localPosition().x)));
        killTweens(c); // c was due this very frame
        chained = tweenLocalMoveY(a, 4, 0.5f).onComplete([&] { j.push_back("chained"); });
    });
    tweenLocalMoveX(b, 2, 0.5f).onComplete([&] {
        j.push_back("b at " + std::to_string(static_cast<int>(b.localPosition().x)));
    });
    tweenLocalMoveX(c, 3, 0.5f).onComplete([&] { j.push_back("c"); });
    run.frames(30);
    // All three tweens were due in frame 30. The callback of a killed c before c's own completion
    // was delivered, so c leaves no entry.
    EXPECT_EQ(j, (std::vector<std::string>{"a at 1", "b at 2"}));
    EXPECT_EQ(a.localPosition().y, 0.0f) << "a tween started in the tween phase steps first in the next frame";
    EXPECT_TRUE(chained.isActive());
    run.frames(30);
    EXPECT_EQ(j, (std::vector<std::string>{"a at 1", "b at 2", "chained"}));
    EXPECT_EQ(a.localPosition().y, 4.0f);
}

TEST_F(TweenTest, FailingAccessorIsLoggedAndStoppedWithoutStoppingTheFrame) {
    tweenFloat(
        obj, [] { return 0.0f; }, [](float) { throw std::runtime_error("broken setter"); }, 1, 1);
    // Started after the failing tween, so it steps after the throw and shows that the phase
    // carries on.
    tweenLocalMoveX(obj, 1, 0.5f);
    run.frames(30);
    EXPECT_EQ(obj.localPosition().x, 1.0f);
    // The failing tween lasts 1 s and half of that has run, so a count of 0 means the exception
    // ended it.
    EXPECT_EQ(activeTweenCount(), 0u);
    bool logged = false;
    for (const auto& e : engine.log().entries()) logged |= e.text.find("broken setter") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- storage ---------------------------------------------------------------

TEST_F(TweenTest, RestartsFromTheCompleteCallbackReuseOneSlotAndOldHandlesStayDead) {
    int completions = 0;
    // A std::function so that the lambda can refer to itself. The target is captured by value in
    // the inner callback because the parameter is gone by the time the tween completes.
    std::function<void(float)> restart = [&](float to) {
        tweenLocalMoveX(obj, to, 0.1f).onComplete([&, to] {
            ++completions;
            restart(to == 0 ? 10.0f : 0.0f);
        });
    };
    auto first = tweenLocalMoveX(obj, 10, 0.1f).onComplete([&] {
        ++completions;
        restart(0);
    });
    // A 0.1 s tween takes 6 frames, and one started in a callback first steps in the next frame.
    // Completions therefore fall on frames 6, 12 and so on up to 120.
    run.frames(6 * 20 + 3); // twenty restarts, the last one half way
    EXPECT_EQ(completions, 20);
    // A new tween starts inside the callback of the one that is ending, so two may need room at
    // once; twenty restarts must not add to that.
    EXPECT_LE(engine.system<TweenSystem>().pool().capacity(), 2u) << "ended tweens give their slots back";
    // The first tween's slot now holds a running tween; its old handle must
    // not reach that one.
    const float x = obj.localPosition().x;
    EXPECT_FALSE(first.isActive());
    // Adds 100, not 1, so a call that reached the tween now in that slot would stand out from an
    // ordinary completion.
    first.setDelay(5).setEase(Ease::InBack).onComplete([&] { completions += 100; }).kill(true);
    EXPECT_EQ(completions, 20);
    EXPECT_EQ(obj.localPosition().x, x);
    run.frames(3);
    // Three more frames finish the tween that was half way, which again starts its successor.
    EXPECT_EQ(completions, 21);
    EXPECT_EQ(activeTweenCount(), 1u);
}

TEST_F(TweenTest, TargetDestroyedByAnEarlierFinishersCallbackIsDroppedInTheSamePhase) {
    SceneObject& victim = engine.createObject("victim");
    auto token = std::make_shared<int>(0);
    // Started first, so it steps before the other tween's callback destroys
    // its target; its callback (holding the token) goes with the tween.
    auto doomed = tweenLocalMoveX(victim, 10, 1.0f).onComplete([token] { ++*token; });
    tweenLocalMoveX(obj, 1, 0.5f).onComplete([&] { engine.destroy(victim); });
    // One reference belongs to this test and one to the callback stored in the tween, so the count
    // shows when that callback is freed.
    EXPECT_EQ(token.use_count(), 2);
    run.frames(30);
    EXPECT_FALSE(doomed.isActive());
    EXPECT_EQ(token.use_count(), 1) << "the dropped tween's callback is freed at the end of the phase";
    // The callback was released without being run.
    EXPECT_EQ(*token, 0);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// A complete callback may be given as any callable; giving another destroys
// the one it replaces at once, and only the last given runs.
TEST_F(TweenTest, CompleteCallbackReplacedByAnyKindOfCallableRunsOnlyTheLast) {
    int ran = 0;
    const auto count = [&ran] { ++ran; };
    struct Case {
        const char* name;
        std::function<void(const TweenHandle&)> give;
        int runs;
    };
    const Case cases[] = {
        {"lambda", [&](const TweenHandle& h) { h.onComplete([&ran] { ++ran; }); }, 1},
        {"copied lambda", [&](const TweenHandle& h) { h.onComplete(count); }, 1},
        {"function", [&](const TweenHandle& h) { h.onComplete(std::function<void()>(count)); }, 1},
        {"empty function", [](const TweenHandle& h) { h.onComplete(std::function<void()>()); }, 0},
        {"callback", [&](const TweenHandle& h) { h.onComplete(TweenCallback(count)); }, 1},
        {"null", [](const TweenHandle& h) { h.onComplete(nullptr); }, 0},
        {"chained on a temporary", [&](const TweenHandle& h) { TweenHandle(h).onComplete(count).setDelay(0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran = 0;
        auto token = std::make_shared<int>(0);
        auto h = tweenLocalMoveX(obj, 1, 0.1f).onComplete([token] { ++*token; });
        EXPECT_EQ(token.use_count(), 2);
        c.give(h);
        EXPECT_EQ(token.use_count(), 1) << "the replaced callback is destroyed at once";
        run.frames(7);
        EXPECT_FALSE(h.isActive());
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(*token, 0);
    }
}

// Destroying the callback a new one replaces may end the tween, and even let
// its slot go to a new tween; the new callback then goes nowhere.
TEST_F(TweenTest, CallbackWhoseReplacedOneEndsTheTweenIsNotKept) {
    int ran = 0;
    TweenHandle restarted;
    auto h = tweenLocalMoveX(obj, 1, 0.1f);
    h.onComplete([killer = std::shared_ptr<void>(nullptr, [&](void*) {
                      killTweens(obj);
                      restarted = tweenLocalMoveY(obj, 5, 0.1f);
                  })] {});
    h.onComplete([&ran] { ++ran; });
    EXPECT_FALSE(h.isActive());
    EXPECT_TRUE(restarted.isActive());
    EXPECT_EQ(engine.system<TweenSystem>().pool().capacity(), 1u) << "the new tween took the freed slot";
    run.frames(7);
    EXPECT_EQ(obj.localPosition().y, 5.0f);
    EXPECT_EQ(ran, 0);
}

// Whether its destruction was asked before or after the tween started, a
// target gone by the tween phase is never written and its callback never runs.
TEST_F(TweenTest, TargetDestroyedBeforeTheFirstStepIsNeverWritten) {
    SceneObject& early = engine.createObject("destroyed after its tweens start");
    SceneObject& late = engine.createObject("destroyed before its tweens start");
    int writes = 0;
    int completions = 0;
    const auto start = [&](SceneObject& target) {
        tweenLocalMoveX(target, 5, 0).onComplete([&] { ++completions; }); // ends in the first phase
        tweenFloat(
            target, [] { return 0.0f; }, [&](float) { ++writes; }, 1, 0)
            .onComplete([&] { ++completions; });
    };
    start(early);
    engine.destroy(late);
    start(late);
    engine.destroy(early);
    run.frames(2);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// A running tween whose settings changed on its way, in either direction
// between the default ease without rounding and anything else, still learns
// of its target's destruction: it writes no more (an ASan build reports a
// write to the freed object) and its callback never runs.
TEST_F(TweenTest, TargetDestroyedAfterTheSettingsChangedEndsSilently) {
    struct Case {
        const char* name;
        std::function<void(const TweenHandle&)> change;
    };
    const Case cases[] = {
        {"unchanged", [](const TweenHandle&) {}},
        {"rounded", [](const TweenHandle& h) { h.setSnapping(); }},
        {"other ease", [](const TweenHandle& h) { h.setEase(Ease::OutBack); }},
        {"rounded, then not", [](const TweenHandle& h) { h.setSnapping().setSnapping(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& target = engine.createObject("target");
        int completions = 0;
        auto h = tweenLocalMoveX(target, 10, 0.5f).onComplete([&] { ++completions; });
        run.frames(3);
        c.change(h);
        run.frame();
        engine.destroy(target);
        EXPECT_FALSE(h.isActive());
        run.frames(40);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(activeTweenCount(), 0u);
    }
}

// The callback runs where it is stored while the tweens it starts grow the
// pool; what it holds must stay put until it returns (an ASan build reports
// it otherwise).
TEST_F(TweenTest, CompleteCallbackKeepsWhatItHoldsWhileItStartsManyTweens) {
    std::string seen;
    tweenLocalMoveX(obj, 1, 0).onComplete([&seen, &target = obj, word = std::string("still here, long enough")] {
        for (int i = 0; i < 300; ++i) tweenLocalMoveY(target, static_cast<float>(i), 1.0f);
        seen = word;
    });
    run.frame();
    EXPECT_EQ(seen, "still here, long enough");
    EXPECT_EQ(activeTweenCount(), 300u);
}

TEST(TweenHandleLifetime, HandlesOutliveTheirEngine) {
    // Declared outside the block so that it is still in scope after the engine is destroyed.
    TweenHandle h;
    {
        Engine engine;
        SceneObject& o = engine.createObject("o");
        h = tweenLocalMoveX(o, 1, 1);
        EXPECT_TRUE(h.isActive());
    }
    EXPECT_FALSE(h.isActive());
    // The chained calls must do nothing without an engine; FAIL reports the callback if it runs.
    h.setEase(Ease::Linear).setDelay(1).setSnapping().onComplete([] { FAIL(); }).kill(true);
}

} // namespace
