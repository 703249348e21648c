#pragma once
// The drag-to-slot gesture shared by the match's card (DraggingCard), the
// drag-and-drop demonstration's item (DragHandeler) and the domino tile
// (Dominoz): the object follows the pointer and lets the pointer's raycast
// pass through it to the slot beneath; a slot that takes the object on drop
// makes itself the object's parent; on end-drag an object that no slot took
// goes back where its drag began.
//
// The components derive from it, so `startPosition` and `startParent` are
// their own fields; each keeps its own `itemBeingDragged` and passes it in.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "game/match/Slot.h"

class DragToSlot {
protected:
    // World position of the object when its drag began.
    engine::Vec3 startPosition{};
    // Parent of the object when its drag began.
    engine::Ref<engine::SceneObject> startParent;

    // Begin-drag: remembers where the object lies, marks it as the one being
    // dragged, and lets the pointer's raycast pass through it.
    void pickUp(engine::SceneObject& object, engine::Ref<engine::SceneObject>& beingDragged) {
        startPosition = object.position();
        beingDragged = &object;
        startParent = object.parent();
        engine::setBlocksRaycasts(object, false);
    }

    static void followPointer(engine::SceneObject& object, const engine::PointerEventData& data) {
        object.setPosition(engine::Vec3(data.position.x, data.position.y, 0));
    }

    // End-drag: clears `beingDragged` and the object catches the pointer
    // again. Returns false when no slot took it (its parent is still the one
    // its drag began under); it is then back at `startPosition`.
    bool letGo(engine::SceneObject& object, engine::Ref<engine::SceneObject>& beingDragged) {
        beingDragged.reset();
        engine::setBlocksRaycasts(object, true);
        if (object.parent() != startParent.get()) return true;
        object.setPosition(startPosition);
        return false;
    }

    // After a drag that a slot took: whether the object came from outside
    // any slot (a hand, a spawner, or no parent) into a slot.
    bool cameIntoSlot(const engine::SceneObject& object) const {
        const engine::SceneObject* start = startParent.get();
        const engine::SceneObject* parent = object.parent();
        const bool fromSlot = start != nullptr && start->compareTag(Slot::kTag);
        return !fromSlot && parent != nullptr && parent->compareTag(Slot::kTag);
    }
};
