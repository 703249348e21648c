/*
 * Ties a frame animator to the component's lifecycle; the showFrame override writes the sprite to
 * the renderer and does nothing while none is set.
 */
#include "game/kvo/FramesAnimation.h"

namespace KVO {

void FramesAnimation::onCreate() {
    if (!Instance) Instance = this;
}

void FramesAnimation::onEnable() {
    showFrame(0);
    if (DoAutoStart) StartAnimation();
}

void FramesAnimation::onDisable() {
    showFrame(0);
    StopAnimation();
}

void FramesAnimation::showFrame(const engine::SpritePtr& frame) {
    if (rendererDelegate) rendererDelegate->sprite = frame;
}

} // namespace KVO
