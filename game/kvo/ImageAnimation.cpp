/*
 * Runs the frame animator while the component is enabled and writes its sprites to a UI image, if
 * one is set.
 */
#include "game/kvo/ImageAnimation.h"

namespace KVO {

void ImageAnimation::onCreate() {
    if (!Instance) Instance = this;
}

void ImageAnimation::onEnable() {
    showFrame(0);
    StartAnimation();
}

void ImageAnimation::onDisable() {
    showFrame(0);
    StopAnimation();
}

void ImageAnimation::showFrame(const engine::SpritePtr& frame) {
    if (rendererDelegate) rendererDelegate->sprite = frame;
}

} // namespace KVO
