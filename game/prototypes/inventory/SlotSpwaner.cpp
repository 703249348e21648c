/*
 * Deletes items dropped on a spawner and brings the inventory text up to date within the same
 * drop.
 */
#include "game/prototypes/inventory/SlotSpwaner.h"

#include "engine/engine.h"
#include "engine/ui/execute_events.h"
#include "game/match/Slot.h"
#include "game/prototypes/inventory/DragHandeler.h"
#include "game/prototypes/inventory/IHasChanged.h"
#include "game/prototypes/inventory/Inventory.h"

engine::SceneObject* SlotSpwaner::item() const { return gameObject().child(0); }

// Goes through the static Instance instead of the hierarchy, so the Inventory need not be an
// ancestor of the spawner.
void SlotSpwaner::refreshInventory() {
    if (Inventory* inventory = Inventory::Instance.get()) {
        inventory->HasChanged(0);
        return;
    }
    engine().log().error("SlotSpwaner: the scene has no active Inventory");
}

void SlotSpwaner::onDrop(engine::PointerEventData&) {
    engine().log().info("Call here in slot spwaner");
    engine::SceneObject* dragged = DragHandeler::itemBeingDragged.get();
    if (item() == nullptr) {
        if (dragged != nullptr) {
            // The item lies in the spawner until the end of the frame, so the
            // slot it came from already reads as empty.
            dragged->setParent(&gameObject(), true);
            engine().destroy(*dragged);
        }
        refreshInventory();
        engine::sendUpwards<IHasChanged>(gameObject(), [](IHasChanged& target) { target.HasChanged(0); });
    } else if (dragged != nullptr && dragged->parent() != nullptr && dragged->parent()->compareTag(Slot::kTag)) {
        // The destroyed item may still hang under its slot until the frame ends;
        // Inventory::describe skips it, so the refresh below already leaves it out.
        engine().destroy(*dragged);
        refreshInventory();
    }
    refreshInventory();
}
