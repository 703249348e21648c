#include "game/prototypes/dominoes/Dominoz.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

void Dominoz::SetOrignal() {
    if (auto* image = gameObject().getComponent<engine::Image>()) image->sprite = Orignal;
}

void Dominoz::onBeginDrag(engine::PointerEventData&) {
    startPosition = gameObject().position();
    if (!movable()) return;
    itemBeingDragged = &gameObject();
    startParent = gameObject().parent();
    // Let the pointer's raycast pass through the tile to the cell beneath.
    engine::setBlocksRaycasts(gameObject(), false);
}

void Dominoz::onDrag(engine::PointerEventData& data) {
    if (!movable()) return;
    gameObject().setPosition(engine::Vec3(data.position.x, data.position.y, 0));
}

void Dominoz::onEndDrag(engine::PointerEventData&) {
    itemBeingDragged.reset();
    engine::setBlocksRaycasts(gameObject(), true);
    if (gameObject().parent() == startParent.get()) gameObject().setPosition(startPosition);
}
