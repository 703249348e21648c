/*
 * Re-parents the dragged item during the drop and then tells the hierarchy above, leaving other
 * drops to the match cell.
 */
#include "game/prototypes/inventory/Slot.h"

#include "engine/ui/execute_events.h"
#include "game/prototypes/inventory/DragHandeler.h"
#include "game/prototypes/inventory/IHasChanged.h"

namespace DragAndDrop {

void Slot::onDrop(engine::PointerEventData& data) {
    engine::SceneObject* dragged = DragHandeler::itemBeingDragged.get();
    if (dragged == nullptr) {
        ::Slot::onDrop(data);
        return;
    }
    if (item() != nullptr) return; // occupied: the item goes back on its drag end
    dragged->setParent(&gameObject(), true);
    const int index = SlotId;
    // Sent only after the re-parenting, because Inventory rebuilds its text from what the slots
    // hold at that moment.
    engine::sendUpwards<IHasChanged>(gameObject(), [index](IHasChanged& target) { target.HasChanged(index); });
}

} // namespace DragAndDrop
