/*
 * Passes animator frames on as the main texture of a material, dropping them when there is no
 * renderer or, in shared mode, no shared material.
 */
#include "game/kvo/FramesAnimationX.h"

namespace KVO {

void FramesAnimationX::onCreate() {
    if (!Instance) Instance = this;
}

void FramesAnimationX::onEnable() {
    if (DoAutoStart) StartAnimation();
}

void FramesAnimationX::onDisable() { StopAnimation(); }

void FramesAnimationX::showFrame(const engine::TexturePtr& frame) {
    if (!rendererDelegate) return;
    if (useSharedMaterial) {
        if (rendererDelegate->sharedMaterial) rendererDelegate->sharedMaterial->mainTexture = frame;
    } else {
        // material() makes this renderer's own copy on its first call, so other renderers with the
        // same shared material keep their texture.
        rendererDelegate->material().mainTexture = frame;
    }
}

} // namespace KVO
