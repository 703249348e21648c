#include "game/shell/ScaleAnimation.h"

#include "engine/engine.h"
#include "engine/tween/tweens.h"

void ScaleAnimation::onEnable() {
    if (!Container) {
        engine::log().error("ScaleAnimation on '" + gameObject().name() + "': no container is set");
        return;
    }
    Container->setLocalScale({0, 0, 0});
    engine::tweenScale(*Container, {1, 1, 1}, Duration);
}

void ScaleAnimation::onDisable() {
    if (!Container) return;
    // A grow still running would otherwise keep writing while the panel is hidden.
    engine::killTweens(*Container);
    Container->setLocalScale({0, 0, 0});
}
