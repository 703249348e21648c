#pragma once
// Plays sprites on a sprite renderer; shows frame 0 when enabled (and starts
// when DoAutoStart is set), shows frame 0 and stops when disabled.
#include "engine/object.h"
#include "engine/texture.h"
#include "game/kvo/FrameAnimator.h"
#include "game/kvo/Renderers.h"

namespace KVO {

class FramesAnimation : public FrameAnimator<engine::SpritePtr> {
    ENGINE_COMPONENT(FramesAnimation)
public:
    using AnimationState = FrameAnimationState;

    // The first instance created.
    static inline engine::Ref<FramesAnimation> Instance;

    // Designer-set.
    engine::Ref<SpriteRenderer> rendererDelegate;
    bool DoAutoStart = false;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void showFrame(const engine::SpritePtr& frame) override;
    using FrameAnimator::showFrame;
};

} // namespace KVO
