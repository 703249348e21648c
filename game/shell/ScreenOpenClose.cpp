#include "game/shell/ScreenOpenClose.h"

#include "engine/engine.h"
#include "engine/tween/tweens.h"

void ScreenOpenClose::collapseAll() {
    for (auto& element : Animations)
        if (element) {
            // Grows still running would otherwise keep writing while the panel is hidden.
            engine::killTweens(*element);
            element->setLocalScale({0, 0, 0});
        }
}

void ScreenOpenClose::onEnable() {
    collapseAll();
    startRoutine(OpenAnimation());
}

void ScreenOpenClose::onDisable() {
    // Deactivating the object ends the routine anyway; disabling only the
    // component must end it too, so that the next show starts over.
    stopAllRoutines();
    collapseAll();
}

engine::Routine ScreenOpenClose::OpenAnimation() {
    for (std::size_t i = 0; i < Animations.size(); ++i) {
        if (auto* element = Animations[i].get()) engine::tweenScale(*element, {1, 1, 1}, GrowDuration);
        co_await engine::WaitForSeconds{Stagger};
    }
}
