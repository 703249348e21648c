#pragma once
// The drop slot of the drag-and-drop demonstration. The match's board cell
// (the global Slot) comes from this demonstration, and the inventory reads
// its slots through it; the demonstration's own slot therefore is a Slot that
// also takes the demonstration's dragged items. It lives in the namespace
// DragAndDrop so that it does not collide with the global Slot; the scene
// tags it "Droper" and names it "S" and its index, like every cell.
//
// A drop on an empty slot puts the dragged item under it, keeping its world
// position, and sends HasChanged(SlotId) up the hierarchy from the slot. A
// drop while no item of the demonstration is dragged is the match cell's
// drop (a playing card).
#include "game/match/Slot.h"

namespace DragAndDrop {

class Slot : public ::Slot {
    ENGINE_COMPONENT(Slot)
public:
    void onDrop(engine::PointerEventData& data) override;
};

} // namespace DragAndDrop
