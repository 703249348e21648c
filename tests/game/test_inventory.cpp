// The inventory's text and the spawner's contract with it, on a small
// hand-made tree: a container of four slots and optional items.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "game/match/Slot.h"
#include "game/prototypes/inventory/DragHandeler.h"
#include "game/prototypes/inventory/Inventory.h"
#include "game/prototypes/inventory/SlotSpwaner.h"

namespace {

class InventoryTree : public ::testing::Test {
protected:
    // Builds root, container, four slot cells and label, then wires the inventory before running
    // one frame. It can be called again within a test: the pointers then move to a new tree, while
    // the earlier one stays in the engine.
    void SetUp() override {
        engine::SceneObject& root = engine_.createObject("Inventory");
        slots_ = &engine_.createObject("slots", &root);
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& cell = engine_.createObject("S" + std::to_string(i), slots_);
            cell.addComponent<Slot>();
        }
        label_ = &engine_.createObject("inventoryText", &root).addComponent<engine::Text>();
        inventory_ = &root.addComponent<Inventory>();
        inventory_->slots = slots_;
        inventory_->inventoryText = label_;
        engine_.frame(1.0f / 60);
    }
    // Makes the item a child of the slot's cell, and its object name is what the text shows. The
    // index must be 0 to 3, and a slot that already holds an item is not checked for.
    void put(int slot, const std::string& name) {
        engine_.createObject(name, slots_->child(static_cast<std::size_t>(slot)));
    }

    engine::Engine engine_{engine::EngineOptions{{720, 1280}, 3}};
    engine::SceneObject* slots_ = nullptr;
    engine::Text* label_ = nullptr;
    Inventory* inventory_ = nullptr;
};

TEST_F(InventoryTree, TextNamesTheItemsOfTheSlotsInChildOrder) {
    struct Case {
        std::vector<std::optional<std::string>> items;
        std::string text;
    };
    // The text starts with one separator and each item adds its name and another, so empty slots
    // leave no gap: A and C in slots 0 and 2 give " - A - C - ".
    const Case cases[] = {
        {{}, " - "},
        {{"A", std::nullopt, "C", std::nullopt}, " - A - C - "},
        {{"Sword", "Shield"}, " - Sword - Shield - "},
        {{std::nullopt, std::nullopt, std::nullopt, "Bow"}, " - Bow - "},
    };
    for (const Case& c : cases) {
        // A new tree for each case, because the items put in for the previous case would otherwise
        // still sit in their slots.
        SetUp();
        // A list shorter than four leaves the remaining slots empty, just as a nullopt entry does.
        for (std::size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i]) put(static_cast<int>(i), *c.items[i]);
        inventory_->HasChanged(7);
        EXPECT_EQ(label_->text, c.text);
    }
    // Guards the expected strings against lost spaces: three separators of 3 characters plus 2
    // letters make 11, and 9 plus 5 plus 6 make 20.
    EXPECT_EQ(std::string(" - A - C - ").size(), 11u);
    EXPECT_EQ(std::string(" - Sword - Shield - ").size(), 20u);
}

TEST_F(InventoryTree, AnItemRemovedThisFrameNoLongerCounts) {
    put(0, "Key");
    put(1, "Gem");
    engine_.destroy(*slots_->child(0)->child(0));
    // No frame runs after the destroy, so the inventory itself has to leave out an item that is
    // already marked as destroyed.
    inventory_->HasChanged(0);
    EXPECT_EQ(label_->text, " - Gem - ");
}

TEST_F(InventoryTree, ASlotWithoutSlotComponentIsSkippedWithAnError) {
    put(2, "Key");
    // Only the component goes; the cell remains a child of the container. The item sits in slot 2,
    // behind the broken cell, which shows that the walk carries on past it.
    engine_.destroy(*slots_->child(1)->getComponent<Slot>());
    // Taken after the destroy so that just the entries written by HasChanged are counted.
    const std::size_t mark = engine_.log().nextIndex();
    inventory_->HasChanged(0);
    EXPECT_EQ(label_->text, " - Key - ");
    EXPECT_EQ(engine_.log().since(mark).size(), 1u);
}

TEST(InventoryInstance, TheLastToBecomeActiveWins) {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 3}};
    Inventory& first = engine.createObject("First").addComponent<Inventory>();
    engine::SceneObject& later = engine.createObject("Later");
    later.setActive(false);
    Inventory& second = later.addComponent<Inventory>();
    // Adding the component to an inactive object must not claim the instance; only the activation
    // below does.
    EXPECT_EQ(Inventory::Instance.get(), &first);
    later.setActive(true);
    EXPECT_EQ(Inventory::Instance.get(), &second);
}

TEST(SlotSpwanerDrop, WithoutAnInventoryLogsAnErrorInsteadOfFailing) {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 3}};
    // The instance is static and may still be set by an earlier test, so it is cleared to get the
    // case without an inventory.
    Inventory::Instance.reset();
    auto& spawner = engine.createObject("Spawner").addComponent<SlotSpwaner>();
    engine::SceneObject& item = engine.createObject("Item");
    DragHandeler::itemBeingDragged = &item;
    engine::PointerEventData data;
    const std::size_t mark = engine.log().nextIndex();
    spawner.onDrop(data);
    const auto entries = engine.log().since(mark);
    // An assertion that stops the test, because front and back on an empty list are undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().text, "Call here in slot spwaner");
    EXPECT_EQ(entries.back().level, engine::LogLevel::Error);
    EXPECT_TRUE(item.isDestroyed());
    // The dragged item is static too; clearing it keeps this test's item from reaching later
    // tests.
    DragHandeler::itemBeingDragged.reset();
}

} // namespace
