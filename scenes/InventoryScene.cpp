/*
 * Builds the whole inventory canvas in one pass: a top bar, a backpack panel over an armoury
 * panel, then a hint and the way back to the title. Both panels get their squares from one cell
 * helper and their draggable items from one item helper, so an item fits equally well in either.
 * What a square does is decided by the component added afterwards, a drop slot or a spawner.
 * Creation order matters, as later siblings are drawn over earlier ones.
 */
#include "scenes/InventoryScene.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/match/Slot.h"
#include "game/prototypes/inventory/DragHandeler.h"
#include "game/prototypes/inventory/Inventory.h"
#include "game/prototypes/inventory/Slot.h"
#include "game/prototypes/inventory/SlotSpwaner.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kTopBarHeight = 96;
// An item leaves a 12 px rim inside its cell ((132 - 108) / 2), and the 150 px pitch leaves 18 px
// between neighbouring cells.
constexpr Vec2 kCellSize{132, 132};
constexpr Vec2 kItemSize{108, 108};
constexpr float kCellPitch = 150;
const Color kSlotFill = Color::rgb(255, 255, 255, 60);
const Color kSpawnerFill = Color::rgb(255, 255, 255, 40);

// The start item "Key" has no entry here and takes the accent colour, as would a new item that is
// given no line of its own.
Color itemColour(const std::string& name) {
    if (name == "Sword") return Color::rgb(120, 160, 214);
    if (name == "Shield") return style::seat0;
    if (name == "Potion") return style::seat3;
    if (name == "Bow") return style::seat2;
    return style::accent;
}

// A cell whose layout centres the item lying on it.
SceneObject& cell(Engine& engine, std::string name, SceneObject& parent, Vec2 offset, Color fill) {
    SceneObject& o = uiObject(engine, std::move(name), parent, offset, kCellSize);
    addImage(o, sceneSprite(engine, "ui_cell"), {.color = fill, .raycastTarget = true});
    auto& layout = o.addComponent<HorizontalLayoutGroup>();
    // The group places whatever child the cell holds, so an item needs no position of its own
    // after it changes cells. Expansion is off so that the item is centred without claiming the
    // whole cell.
    layout.childAlignment = Alignment::MiddleCenter;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    return o;
}

// A draggable item named `name` (the name the inventory lists).
void item(Engine& engine, const std::string& name, SceneObject& holder) {
    SceneObject& o = uiObject(engine, name, holder, {0, 0}, kItemSize);
    addImage(o, sceneSprite(engine, "ui_item"), {.color = itemColour(name), .raycastTarget = true});
    // The object carries the plain item name, with no prefix, because that name is what the
    // backpack's label shows.
    o.addComponent<CanvasGroup>();
    o.addComponent<DragHandeler>();
    textObject(engine, "Label", o, {0, 0}, kItemSize, name, {.fontSize = 24, .bold = true});
}

// Centres a row of `count` cells on x = 0. With four cells, i = 0 gives (0 - 1.5) * 150 = -225 and
// i = 3 gives 225.
float column(int i, int count) { return (static_cast<float>(i) - (count - 1) / 2.0f) * kCellPitch; }

} // namespace

void buildInventoryScene(Engine& engine) {
    SceneObject& canvas = tableCanvas(engine, "InventoryCanvas");

    // The offset is measured from the top edge, so half the height downwards sets the bar flush
    // with it.
    SceneObject& topBar = uiObject(engine, "TopBar", canvas, {0, -kTopBarHeight / 2}, {720, kTopBarHeight},
                                   anchor::top);
    addImage(topBar, sceneSprite(engine, "ui_top_bar"), {.color = style::barFill});
    textObject(engine, "Title", topBar, {0, 0}, {640, 72}, "Inventory", {.fontSize = 42, .bold = true});

    // The backpack first: items dragged from the armoury are drawn above it.
    SceneObject& backpack = uiObject(engine, "Inventory", canvas, {0, 250}, {660, 400});
    addImage(backpack, sceneSprite(engine, "ui_panel"), {.color = style::seatFill});
    textObject(engine, "Heading", backpack, {0, 150}, {600, 50}, "Backpack",
               {.fontSize = 32, .bold = true, .color = style::scoreText});
    // This holder contains the drop cells and nothing else. The heading and the label are its
    // siblings, so its children can be taken as the slots.
    SceneObject& slots = uiObject(engine, "slots", backpack, {0, 20}, {600, kCellSize.y});
    for (int i = 0; i < kInventorySlots; ++i) {
        SceneObject& slot = cell(engine, "S" + std::to_string(i), slots, {column(i, kInventorySlots), 0}, kSlotFill);
        // Two Slot types meet here: the tag comes from the match's Slot, while the component is
        // the one in DragAndDrop. Spawner cells get neither.
        slot.setTag(std::string(Slot::kTag));
        slot.addComponent<DragAndDrop::Slot>();
        if (i == 0) item(engine, kInventoryStartItem, slot);
    }
    SceneObject& textBack = uiObject(engine, "TextBack", backpack, {0, -125}, {600, 64});
    addImage(textBack, sceneSprite(engine, "ui_panel"), {.color = style::timerBack});
    // Built from the same constant as the item put in S0, so label and backpack agree before
    // anything has been dragged.
    Text& text = textObject(engine, "inventoryText", backpack, {0, -125}, {580, 60},
                            std::string(Inventory::kSeparator) + kInventoryStartItem + Inventory::kSeparator,
                            {.fontSize = 28, .bold = true});
    // Added last because it needs both the slot holder and the label, which must exist before it
    // can point at them.
    auto& inventory = backpack.addComponent<Inventory>();
    inventory.slots = &slots;
    inventory.inventoryText = &text;

    SceneObject& armoury = uiObject(engine, "Armoury", canvas, {0, -260}, {660, 480});
    addImage(armoury, sceneSprite(engine, "ui_panel"), {.color = style::seatFill});
    textObject(engine, "Heading", armoury, {0, 190}, {600, 50}, "Armoury",
               {.fontSize = 32, .bold = true, .color = style::scoreText});
    const int spawners = static_cast<int>(kInventorySpawnerItems.size());
    for (int i = 0; i < spawners; ++i) {
        const std::string name = kInventorySpawnerItems[static_cast<std::size_t>(i)];
        // The prefix keeps the cell's name apart from its item's: "SpawnerSword" holds "Sword".
        SceneObject& spawner = cell(engine, "Spawner" + name, armoury, {column(i, spawners), 80}, kSpawnerFill);
        spawner.addComponent<SlotSpwaner>();
        item(engine, name, spawner);
    }
    // The same spawner component as above but with no item laid in it, 190 px below the row of
    // filled ones.
    SceneObject& discard = cell(engine, kInventoryDiscard, armoury, {-150, -110}, kSpawnerFill);
    discard.addComponent<SlotSpwaner>();
    textObject(engine, "DiscardLabel", armoury, {80, -110}, {300, 100}, "Drop here to discard",
               {.fontSize = 26, .alignment = Alignment::MiddleLeft, .color = style::panelFill});

    textObject(engine, "Hint", canvas, {0, -560}, {660, 60}, "Drag items from the armoury into the backpack",
               {.fontSize = 24, .color = style::panelFill});
    addReturnToTitle(engine, canvas);
}

} // namespace scenes
