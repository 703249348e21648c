#pragma once
// The frame-by-frame sequencing shared by FramesAnimation, FramesAnimationX
// and ImageAnimation; each of them only says how a frame is shown.
//
// A start shows frame 0 and schedules steps every
// idealFrameRate * (number of frames) / AnimationSpeed seconds of game time
// (delayed invoke "AnimationProcess"); each step shows the next frame. After
// the last frame a looping animation waits delayBetweenLoop more and starts
// over, a non-looping one schedules nothing and stays PLAYING on its last
// frame. An animator without frames does nothing at all.
#include <string>
#include <vector>

#include "engine/component.h"

namespace KVO {

enum class FrameAnimationState { NONE = 0, PLAYING = 1, PAUSED = 2 };

template <class Frame>
class FrameAnimator : public engine::Component {
public:
    static constexpr const char* stepInvoke = "AnimationProcess";

    // Designer-set.
    std::vector<Frame> textureArray;
    bool useSharedMaterial = true;
    bool doLoopAnimation = true;
    // Hidden from the editor.
    FrameAnimationState currentAnimationState = FrameAnimationState::NONE;
    float AnimationSpeed = 5;
    float delayBetweenLoop = 0;

    // Always rewinds to frame 0; only a stopped animator (NONE) starts
    // playing, a playing or paused one just goes on from frame 0.
    void StartAnimation() {
        indexOfTexture = 0;
        if (currentAnimationState != FrameAnimationState::NONE || textureArray.empty()) return;
        showFrame(0);
        delayBetweenAnimation = idealFrameRate * static_cast<float>(textureArray.size()) / AnimationSpeed;
        currentAnimationState = FrameAnimationState::PLAYING;
        scheduleStep(delayBetweenAnimation);
    }
    void PauseAnimation() {
        if (currentAnimationState != FrameAnimationState::PLAYING) return;
        cancelInvoke(stepInvoke);
        currentAnimationState = FrameAnimationState::PAUSED;
    }
    void ResumeAnimation() {
        if (currentAnimationState != FrameAnimationState::PAUSED || isInvoking(stepInvoke)) return;
        scheduleStep(delayBetweenAnimation);
        currentAnimationState = FrameAnimationState::PLAYING;
    }
    // The shown frame stays.
    void StopAnimation() {
        if (currentAnimationState == FrameAnimationState::NONE) return;
        cancelInvoke(stepInvoke);
        currentAnimationState = FrameAnimationState::NONE;
    }
    // Back to frame 0 without changing the state.
    void RevertToInitialState() {
        indexOfTexture = 0;
        showFrame(0);
    }
    void SetTextureOfIndex() { showFrame(indexOfTexture); }
    // One step: shows the next frame and schedules the one after it.
    void AnimationProcess() {
        if (textureArray.empty()) return;
        showFrame(indexOfTexture);
        ++indexOfTexture;
        if (indexOfTexture >= static_cast<int>(textureArray.size())) {
            indexOfTexture = 0;
            if (doLoopAnimation) scheduleStep(delayBetweenAnimation + delayBetweenLoop);
        } else {
            scheduleStep(delayBetweenAnimation);
        }
    }

    // The frame the next step shows.
    int nextFrameIndex() const { return indexOfTexture; }
    bool stepPending() const { return isInvoking(stepInvoke); }

protected:
    FrameAnimator() = default;
    FrameAnimator(const FrameAnimator&) = default;

    // Shows one frame on the animator's display target.
    virtual void showFrame(const Frame& frame) = 0;
    void showFrame(int index) {
        if (index >= 0 && index < static_cast<int>(textureArray.size()))
            showFrame(textureArray[static_cast<std::size_t>(index)]);
    }
    bool wantsUpdate() const override { return false; }

    int indexOfTexture = 0;
    float idealFrameRate = 1.0f / 24.0f;
    float delayBetweenAnimation = 0;

private:
    void scheduleStep(float seconds) {
        invoke(stepInvoke, seconds, [this] { AnimationProcess(); });
    }
};

} // namespace KVO
