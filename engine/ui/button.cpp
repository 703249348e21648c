/*
 * Decides when a click reaches the button's listeners and which Image stands for the button.
 */
#include "engine/ui/button.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

bool Button::isInteractable() const { return interactable && groupsInteractable(gameObject()); }

Image* Button::image() const {
    // An unset target graphic, or one that is not an Image, falls through to the object's own
    // Image.
    if (auto* img = dynamic_cast<Image*>(targetGraphic.get())) return img;
    return gameObject().getComponent<Image>();
}

void Button::onPointerClick(PointerEventData& data) {
    if (data.button != 0 || !isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
