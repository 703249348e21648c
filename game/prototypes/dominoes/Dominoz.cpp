/*
 * Drags a tile with the pointer through the DragToSlot base, and shows its face on request.
 */
#include "game/prototypes/dominoes/Dominoz.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

void Dominoz::SetOrignal() {
    if (auto* image = gameObject().getComponent<engine::Image>()) image->sprite = Orignal;
}

void Dominoz::onBeginDrag(engine::PointerEventData&) {
    if (!movable()) {
        // onEndDrag calls letGo for unmovable tiles too, so the start position is refreshed even
        // without a pick-up.
        startPosition = gameObject().position();
        return;
    }
    pickUp(gameObject(), itemBeingDragged);
}

void Dominoz::onDrag(engine::PointerEventData& data) {
    if (!movable()) return;
    followPointer(gameObject(), data);
}

void Dominoz::onEndDrag(engine::PointerEventData&) { letGo(gameObject(), itemBeingDragged); }
