#pragma once
// Plays textures as the main texture of a renderer's material: the shared
// material when useSharedMaterial is set, else the renderer's own instance.
// Starts when enabled if DoAutoStart is set (showing nothing first); stops
// when disabled, keeping the shown frame.
#include "engine/object.h"
#include "engine/texture.h"
#include "game/kvo/FrameAnimator.h"
#include "game/kvo/Renderers.h"

namespace KVO {

class FramesAnimationX : public FrameAnimator<engine::TexturePtr> {
    ENGINE_COMPONENT(FramesAnimationX)
public:
    using AnimationState = FrameAnimationState;

    // The first instance created.
    static inline engine::Ref<FramesAnimationX> Instance;

    // Designer-set.
    engine::Ref<Renderer> rendererDelegate;
    bool DoAutoStart = false;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void showFrame(const engine::TexturePtr& frame) override;
    using FrameAnimator::showFrame;
};

} // namespace KVO
