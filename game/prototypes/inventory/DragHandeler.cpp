#include "game/prototypes/inventory/DragHandeler.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "game/match/Slot.h"

namespace {
bool isDropSlot(const engine::SceneObject* object) { return object != nullptr && object->compareTag(Slot::kTag); }
} // namespace

void DragHandeler::onBeginDrag(engine::PointerEventData&) {
    startPosition = gameObject().position();
    itemBeingDragged = &gameObject();
    startParent = gameObject().parent();
    // Let the pointer's raycast pass through the item to the slot beneath.
    engine::setBlocksRaycasts(gameObject(), false);
}

void DragHandeler::onDrag(engine::PointerEventData& data) {
    gameObject().setPosition(engine::Vec3(data.position.x, data.position.y, 0));
}

void DragHandeler::onEndDrag(engine::PointerEventData&) {
    itemBeingDragged.reset();
    engine::setBlocksRaycasts(gameObject(), true);
    engine::SceneObject* parent = gameObject().parent();
    engine::SceneObject* start = startParent.get();
    if (parent == start) {
        gameObject().setPosition(startPosition);
        return;
    }
    // From a spawner into a drop slot: the spawner shows an item again, and
    // the dropped one stays where it was dropped for good.
    if (!isDropSlot(start) && isDropSlot(parent) && start != nullptr) {
        engine::SceneObject& copy = engine().instantiate(gameObject(), start, false);
        copy.setName(gameObject().name());
        copy.setPosition(startPosition);
        copy.setLocalScale(engine::Vec3::one());
        engine::setBlocksRaycasts(gameObject(), false);
    }
}
