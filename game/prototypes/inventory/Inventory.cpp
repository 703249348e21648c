#include "game/prototypes/inventory/Inventory.h"

#include "engine/engine.h"
#include "game/match/Slot.h"

std::string Inventory::describe() const {
    std::string text = kSeparator;
    engine::SceneObject* container = slots.get();
    if (container == nullptr) return text;
    for (engine::SceneObject* child : container->children()) {
        const Slot* slot = child->getComponent<Slot>();
        if (slot == nullptr) {
            engine().log().error("Inventory: the slot \"" + child->name() + "\" has no Slot component");
            continue;
        }
        // An item removed in this frame still hangs under its slot until the
        // end of the frame; like every destroyed object it reads as none.
        const engine::SceneObject* item = slot->item();
        if (item == nullptr || item->isDestroyed()) continue;
        text += item->name();
        text += kSeparator;
    }
    return text;
}

void Inventory::HasChanged(int) {
    const std::string text = describe();
    if (engine::Text* label = inventoryText.get()) label->text = text;
}
