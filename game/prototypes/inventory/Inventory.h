#pragma once
// The inventory of the drag-and-drop demonstration: one line of text naming
// the items that lie in its slots, rebuilt on every change notification.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "game/prototypes/inventory/IHasChanged.h"

class Inventory : public engine::Component, public IHasChanged {
    ENGINE_COMPONENT(Inventory)
public:
    static constexpr const char* kSeparator = " - ";

    // The inventory that became active last; never cleared.
    static inline engine::Ref<Inventory> Instance;

    // Scene data, read only by this class: the container whose children are
    // the slots (each carries a Slot component), and the label.
    engine::Ref<engine::SceneObject> slots;
    engine::Ref<engine::Text> inventoryText;

    // " - " followed by the name and " - " of each slot's item, in child
    // order; `index` is not used. A slot without a Slot component is skipped
    // with an error in the log.
    void HasChanged(int index) override;
    // The text HasChanged shows.
    std::string describe() const;

protected:
    void onCreate() override { Instance = this; }
    bool wantsUpdate() const override { return false; }
};
