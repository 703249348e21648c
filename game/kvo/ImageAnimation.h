#pragma once
// Plays sprites on a UI image; always starts when enabled (after showing
// frame 0), shows frame 0 and stops when disabled.
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "game/kvo/FrameAnimator.h"

namespace KVO {

class ImageAnimation : public FrameAnimator<engine::SpritePtr> {
    ENGINE_COMPONENT(ImageAnimation)
public:
    using ImageState = FrameAnimationState;

    // The first instance created.
    static inline engine::Ref<ImageAnimation> Instance;

    // Designer-set.
    engine::Ref<engine::Image> rendererDelegate;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void showFrame(const engine::SpritePtr& frame) override;
    using FrameAnimator::showFrame;
};

} // namespace KVO
