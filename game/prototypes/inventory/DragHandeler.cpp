#include "game/prototypes/inventory/DragHandeler.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"

void DragHandeler::onBeginDrag(engine::PointerEventData&) { pickUp(gameObject(), itemBeingDragged); }

void DragHandeler::onDrag(engine::PointerEventData& data) { followPointer(gameObject(), data); }

void DragHandeler::onEndDrag(engine::PointerEventData&) {
    if (!letGo(gameObject(), itemBeingDragged)) return;
    // From a spawner into a drop slot: the spawner shows an item again, and
    // the dropped one stays where it was dropped for good.
    engine::SceneObject* start = startParent.get();
    if (start != nullptr && cameIntoSlot(gameObject())) {
        engine::SceneObject& copy = engine().instantiate(gameObject(), start, false);
        copy.setName(gameObject().name());
        copy.setPosition(startPosition);
        copy.setLocalScale(engine::Vec3::one());
        engine::setBlocksRaycasts(gameObject(), false);
    }
}
