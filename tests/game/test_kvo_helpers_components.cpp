/*
 * Runs components in a headless engine and checks swipes, clicks, screen fitting, frame animation
 * and a toast notice. The shared fixture owns the engine and a runner that feeds it pointer input
 * and time, so a test sets up objects, lets frames pass and reads the public state. Swipe and
 * click tests let one frame pass before the first input. The animation tests set fields while the
 * object is inactive, because enabling it already acts on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/kvo/ButtonX.h"
#include "game/kvo/Camera.h"
#include "game/kvo/FramesAnimation.h"
#include "game/kvo/FramesAnimationX.h"
#include "game/kvo/RepositionX.h"
#include "game/kvo/Resize.h"
#include "game/kvo/ResizeLate.h"
#include "game/kvo/SwipeInput.h"
#include "game/kvo/ToastMessage.h"

namespace {

using engine::Vec3;
using KVO::FrameAnimationState;
using Direction = KVO::SwipeInput::SwipeDirection;

struct Components : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{{1080, 1920}, 1}};
    engine::HeadlessRunner run{engine};

    KVO::Camera& mainCamera(float orthographicSize) {
        auto& o = engine.createObject("Main Camera");
        o.setTag(KVO::Camera::mainCameraTag);
        auto& c = o.addComponent<KVO::Camera>();
        c.orthographicSize = orthographicSize;
        return c;
    }
    bool logged(const std::string& text) {
        // Matches a whole entry, so a longer line that merely contains the text does not count.
        const auto entries = engine.log().entries();
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.text == text; });
    }
};

// ---- swipes ----------------------------------------------------------------

struct SwipeCase {
    float dx, dy, minSwipeDistance, errorRange;
    bool swiping;
    Direction direction;
};

TEST_F(Components, SwipeRuleOverATouchGesture) {
    const SwipeCase cases[] = {
        {100, 10, 100, 20, true, Direction::Right},
        {100, 10, 100, 5, false, Direction::None}, // strays off the axis
        {-100, 0, 50, 0, true, Direction::Left},
        {0, 80, 50, 0, true, Direction::Up},
        {5, -80, 50, 10, true, Direction::Down},
        {30, 30, 50, 40, true, Direction::Up}, // a tie counts as vertical
        {30, 30, 50, 20, false, Direction::None},
        {60, 50, 110, 100, false, Direction::None}, // 110 px is not past 110
    };
    auto& swipe = engine.createObject("Swipe").addComponent<KVO::SwipeInput>();
    run.frame();
    const engine::Vec2 start{500, 900};
    // A gesture counts when |dx| + |dy| is greater than minSwipeDistance and the movement off the
    // main axis is at most errorRange. For 100,10 with a minimum of 100 the sum is 110, and the
    // stray 10 passes a range of 20 but not one of 5. A range of 0 still accepts a perfectly
    // straight move.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.dx << "," << c.dy << " min " << c.minSwipeDistance << " error "
                                        << c.errorRange);
        swipe.minSwipeDistance = c.minSwipeDistance;
        swipe.errorRange = c.errorRange;
        run.press(start);
        run.move(start + engine::Vec2{c.dx, c.dy});
        EXPECT_EQ(swipe.swiping, c.swiping);
        EXPECT_EQ(swipe.direction, c.direction);
        run.release(start + engine::Vec2{c.dx, c.dy});
        EXPECT_FALSE(swipe.swiping);
        EXPECT_EQ(swipe.direction, Direction::None);
    }
    EXPECT_TRUE(logged("Right") && logged("Left") && logged("Up") && logged("Down"));
}

TEST_F(Components, SwipeThatStraysKeepsItsDirectionUntilTheTouchEnds) {
    auto& swipe = engine.createObject("Swipe").addComponent<KVO::SwipeInput>();
    swipe.minSwipeDistance = 50;
    swipe.errorRange = 20;
    run.frame();
    run.press({100, 100});
    run.move({200, 110});
    EXPECT_EQ(swipe.direction, Direction::Right);
    // The distance is measured from the press at (100, 100), not from the last move. Here it is
    // 100,50, and 50 is over the range of 20, so swiping ends but the direction stays.
    run.move({200, 150});
    EXPECT_FALSE(swipe.swiping);
    EXPECT_EQ(swipe.direction, Direction::Right);
    // From the press this is 0,100, a straight move up. Measured from the last move it would be
    // -100,50 and refused.
    run.move({100, 200}); // now mostly vertical and straight again
    EXPECT_TRUE(swipe.swiping);
    EXPECT_EQ(swipe.direction, Direction::Up);
    // A mouse moving without a press is no touch.
    run.release({100, 200});
    run.move({900, 200});
    EXPECT_FALSE(swipe.swiping);
    EXPECT_EQ(swipe.direction, Direction::None);
}

// ---- clicks -----------------------------------------------------------------

TEST_F(Components, ButtonXFiresWhenThePressEndsOverIt) {
    auto& canvas = engine.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& target = engine.createObject("Target", &canvas);
    engine::rectTransformOf(target).sizeDelta = {200, 200};
    target.addComponent<engine::Image>();
    auto& button = target.addComponent<KVO::ButtonX>();
    int fired = 0;
    button.events.addPersistentListener([&] { ++fired; });
    run.frame();

    const engine::Vec2 centre{540, 960};
    const struct {
        engine::Vec2 press, release;
        int fires;
    } cases[] = {
        {centre, centre, 1},
        {centre, centre + engine::Vec2{60, 0}, 1}, // moving within it still counts
        {centre, {10, 10}, 0},                     // released elsewhere
        {{10, 10}, centre, 0},                     // pressed elsewhere
    };
    // The target is 200 px wide around (540, 960), so it reaches from 440 to 640. A release at 600
    // is still on it, and both the press and the release have to hit it for the event to fire.
    for (const auto& c : cases) {
        fired = 0;
        run.press(c.press);
        run.move(c.release);
        run.release(c.release);
        EXPECT_EQ(fired, c.fires) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
}

// ---- screen fitting --------------------------------------------------------

TEST_F(Components, ResizeFillsTheViewAndFitsAgainAfterTheScreenSettles) {
    mainCamera(5);
    auto& quad = engine.createObject("Background");
    quad.addComponent<KVO::Resize>();
    run.frame();
    // An orthographic size of 5 shows 10 units of height, and 10 * 1080 / 1920 is 5.625 units of
    // width.
    EXPECT_TRUE(engine::nearlyEqual(quad.localScale(), {5.625f, 10, 1}));
    engine.setScreenSize({1920, 1080});
    // The new fit may come a little after the size change, so time has to pass before the check.
    run.runFor(0.2f);
    EXPECT_TRUE(engine::nearlyEqual(quad.localScale(), {2 * 5 * 1920.0f / 1080.0f, 10, 1}));
}

TEST_F(Components, ResizeLateAndRepositionXWaitBeforeTheyMove) {
    mainCamera(5);
    auto& late = engine.createObject("Late");
    late.addComponent<KVO::ResizeLate>();
    auto& moved = engine.createObject("Moved");
    moved.setLocalPosition({4, 1, 0});
    auto& reposition = moved.addComponent<KVO::RepositionX>();
    reposition.Reposition = true;
    auto& still = engine.createObject("Still");
    still.setLocalPosition({4, 1, 0});
    still.addComponent<KVO::RepositionX>();
    run.frame();
    EXPECT_EQ(late.localScale(), Vec3::one());
    EXPECT_EQ(moved.localPosition(), (Vec3{4, 1, 0}));
    run.runFor(0.2f);
    EXPECT_TRUE(engine::nearlyEqual(late.localScale(), {5.625f, 10, 1}));
    // The x position is divided by 1.33333 and multiplied by the aspect: 4 / 1.33333 is about 3,
    // and 3 * 0.5625 is about 1.69. y and z stay, and without the Reposition flag so does x.
    EXPECT_TRUE(engine::nearlyEqual(moved.localPosition(), {1080.0f / 1920.0f * (4 / 1.33333f), 1, 0}));
    EXPECT_EQ(still.localPosition(), (Vec3{4, 1, 0}));
}

// ---- frame animation -------------------------------------------------------

struct FrameAnimation : Components {
    std::vector<engine::SpritePtr> frames;
    KVO::SpriteRenderer* renderer = nullptr;
    KVO::FramesAnimation* animation = nullptr;
    // idealFrameRate * 3 frames / speed 5: the time between steps.
    static constexpr float stepSeconds = 3.0f / 24.0f / 5.0f;

    void build(bool loop, std::size_t frameCount = 3) {
        for (std::size_t i = 0; i < frameCount; ++i)
            frames.push_back(
                std::make_shared<engine::Sprite>(engine::Sprite{"frame" + std::to_string(i), nullptr, {}, 100}));
        // Built inactive, as a scene sets designer fields before enabling.
        auto& o = engine.createObject("Animated");
        o.setActive(false);
        renderer = &o.addComponent<KVO::SpriteRenderer>();
        animation = &o.addComponent<KVO::FramesAnimation>();
        animation->textureArray = frames;
        animation->rendererDelegate = renderer;
        animation->doLoopAnimation = loop;
        o.setActive(true);
        run.frame();
    }
    // One step per frame: a frame a little longer than a step.
    void step() { run.frame(stepSeconds * 1.5f); }
    int shown() const {
        // Compares pointers, which works because build makes a separate sprite for each frame, and
        // gives -1 when the renderer shows none of them.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (renderer->sprite == frames[i]) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(FrameAnimation, NonLoopingPlaysOnceAndStaysPlayingOnTheLastFrame) {
    build(false);
    EXPECT_EQ(shown(), 0) << "enabling shows frame 0";
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::NONE);
    animation->StartAnimation();
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::PLAYING);
    // The first step shows frame 0 again: the start showed it already.
    const struct {
        int shown, next;
        bool pending;
    } steps[] = {{0, 1, true}, {1, 2, true}, {2, 0, false}, {2, 0, false}};
    // A frame lasts 0.0375 s against a step of 0.025 s, and the rest is not carried over, or four
    // frames would make six steps. After the last picture the index goes back to 0 with no step
    // pending, yet the state stays PLAYING.
    for (const auto& s : steps) {
        step();
        EXPECT_EQ(shown(), s.shown);
        EXPECT_EQ(animation->nextFrameIndex(), s.next);
        EXPECT_EQ(animation->stepPending(), s.pending);
        EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::PLAYING);
    }
    // Because the state is still PLAYING, this start schedules no step. StopAnimation has to come
    // first for the animation to run again.
    animation->StartAnimation(); // still PLAYING: only rewinds
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(animation->stepPending());
    animation->StopAnimation();
    EXPECT_EQ(shown(), 2) << "stopping keeps the shown frame";
    animation->StartAnimation();
    step();
    step();
    EXPECT_EQ(shown(), 1) << "a stopped animation plays again";
}

TEST_F(FrameAnimation, LoopPauseResumeAndDisable) {
    build(true);
    animation->StartAnimation();
    // The steps show frames 0, 1, 2 and then 0 again, so the next index is 1. The pause below
    // keeps that index, and the first step after resuming shows frame 1.
    for (int i = 0; i < 4; ++i) step();
    EXPECT_EQ(shown(), 0) << "the fourth step starts over";
    EXPECT_EQ(animation->nextFrameIndex(), 1);

    animation->PauseAnimation();
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::PAUSED);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(shown(), 0);
    animation->ResumeAnimation();
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::PLAYING);
    step();
    EXPECT_EQ(shown(), 1);

    // Disabling does more than a pause: it shows frame 0, resets the state and drops the pending
    // step.
    animation->setEnabled(false);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::NONE);
    EXPECT_FALSE(animation->stepPending());
}

TEST_F(FrameAnimation, WithoutFramesNothingHappens) {
    build(true, 0);
    animation->DoAutoStart = true;
    // build has already enabled the animation, so it is turned off and on again for DoAutoStart to
    // have its chance.
    animation->setEnabled(false);
    animation->setEnabled(true);
    animation->StartAnimation();
    animation->AnimationProcess();
    animation->SetTextureOfIndex();
    step();
    EXPECT_EQ(animation->currentAnimationState, FrameAnimationState::NONE);
    EXPECT_FALSE(animation->stepPending());
    EXPECT_EQ(renderer->sprite, nullptr);
}

TEST_F(Components, TextureFramesGoToTheSharedOrTheOwnMaterial) {
    const auto texture = std::make_shared<engine::Texture>(2, 2, "frame0");
    // A new shared material for each pass keeps the first pass from hiding a wrong write in the
    // second. With useSharedMaterial off the shared material must stay without a texture, while
    // the renderer still shows the frame through a material of its own.
    for (bool useShared : {true, false}) {
        SCOPED_TRACE(useShared);
        auto shared = std::make_shared<KVO::Material>();
        auto& o = engine.createObject("Animated");
        o.setActive(false);
        auto& renderer = o.addComponent<KVO::Renderer>();
        renderer.sharedMaterial = shared;
        auto& animation = o.addComponent<KVO::FramesAnimationX>();
        animation.textureArray = {texture};
        animation.rendererDelegate = &renderer;
        animation.useSharedMaterial = useShared;
        animation.DoAutoStart = true;
        // Enabling comes last, because it uses the fields set above and starts the animation by
        // itself.
        o.setActive(true);
        run.frame();
        EXPECT_EQ(animation.currentAnimationState, FrameAnimationState::PLAYING);
        EXPECT_EQ(shared->mainTexture != nullptr, useShared);
        EXPECT_EQ(renderer.shownMaterial()->mainTexture, texture);
    }
}

// ---- toast -----------------------------------------------------------------

TEST_F(Components, ToastShowsOnTopAndGoesAfterAFewSecondsEvenWhilePaused) {
    KVO::ToastMessage& toast = KVO::ToastMessage::Instance();
    EXPECT_EQ(&KVO::ToastMessage::Instance(), &toast);
    EXPECT_EQ(toast.gameObject().name(), "ToastMessage");
    EXPECT_TRUE(toast.gameObject().survivesSceneLoads());
    run.frame();

    // With the time scale at 0 the scaled clock stands still, so the notice has to count unscaled
    // time to disappear.
    engine.time().setTimeScale(0);
    toast.showToastOnUiThread("Saved");
    ASSERT_NE(toast.noticeText(), nullptr);
    EXPECT_EQ(toast.noticeText()->text, "Saved");
    EXPECT_TRUE(toast.noticeVisible());
    EXPECT_TRUE(logged("ToastMessage (ToastMessage): Running on UI thread"));
    const auto* canvas = toast.noticeText()->gameObject().getComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 100);

    run.runFor(1.5f);
    EXPECT_TRUE(toast.noticeVisible());
    // At the next check the first notice would be 3 s old and due to go. The fresh one is only 1.5
    // s old and still shows, and it is gone once it reaches 3 s itself.
    toast.showToastOnUiThread("Again"); // a new notice starts its time afresh
    run.runFor(1.5f);
    EXPECT_TRUE(toast.noticeVisible());
    EXPECT_EQ(toast.noticeText()->text, "Again");
    run.runFor(1.5f);
    EXPECT_FALSE(toast.noticeVisible());
}

} // namespace
