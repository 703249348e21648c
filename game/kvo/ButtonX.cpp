/*
 * Pairs a pointer press with its release to fire events.
 */
#include "game/kvo/ButtonX.h"

#include "engine/scene_object.h"

namespace KVO {

void ButtonX::onPointerDown(engine::PointerEventData&) { pressed_ = true; }

void ButtonX::onPointerUp(engine::PointerEventData& data) {
    const bool wasPressed = pressed_;
    // Cleared before any return, so a release elsewhere leaves no stale press.
    pressed_ = false;
    const engine::SceneObject* over = data.pointerCurrentRaycast.get();
    if (!wasPressed || !over) return;
    if (over == &gameObject() || over->isChildOf(gameObject())) events.invoke();
}

} // namespace KVO
