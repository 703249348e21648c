/*
 * Flips a toggle on a primary-button click, shows the state through its graphic and notifies
 * listeners of changes.
 */
#include "engine/ui/toggle.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // Runs last, so listeners see the new state, and setting the same value again from one ends at
    // the check above.
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->controlAlpha = isOn_ ? 1.0f : 0.0f;
}

bool Toggle::isInteractable() const { return interactable && groupsInteractable(gameObject()); }

void Toggle::onPointerClick(PointerEventData& data) {
    if (data.button != 0 || !isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn_);
}

} // namespace engine
