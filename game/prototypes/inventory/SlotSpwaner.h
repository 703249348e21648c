#pragma once
// A spawner slot of the drag-and-drop demonstration. An empty spawner takes
// any dropped item and removes it; an occupied one removes items dragged out
// of drop slots and leaves every other item to go back on its drag end. Each
// drop refreshes the inventory, so a scene with spawners needs an active
// Inventory (without one the drop logs an error).
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"

class SlotSpwaner : public engine::Component, public engine::IDropHandler {
    ENGINE_COMPONENT(SlotSpwaner)
public:
    // The item the spawner shows (its first child), or nullptr.
    engine::SceneObject* item() const;

    void onDrop(engine::PointerEventData& data) override;

protected:
    bool wantsUpdate() const override { return false; }

private:
    void refreshInventory();
};
