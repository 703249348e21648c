#include "game/match/DraggingCard.h"

#include "engine/ui/canvas_group.h"
#include "game/match/Slot.h"
#include "game/match/TapPlacement.h"
#include "game/match/ZandriManager.h"
#include "game/shell/SoundManager.h"

namespace {

// Whether the pointer was let go over a board cell (or over a card lying on one).
bool releasedOverCell(const engine::PointerEventData& data) {
    for (const engine::SceneObject* o = data.pointerCurrentRaycast.get(); o != nullptr; o = o->parent())
        if (o->compareTag(Slot::kTag)) return true;
    return false;
}

// A card let go over a cell that did not take it goes back with a cue.
void refusedDropSound() {
    if (SoundManager::Instance) SoundManager::Instance->playDropRefused();
}

} // namespace

void DraggingCard::markChosen() {
    const Zandri::ZandriManager* manager = Zandri::ZandriManager::Instance.get();
    dragTurn_ = manager != nullptr && manager->acceptsPlacement() ? manager->turnSerial() : 0;
}

void DraggingCard::onBeginDrag(engine::PointerEventData&) {
    // A card picked up while no turn is open (during the scoring run of the
    // placement before) can never be placed by this gesture: it goes back.
    markChosen();
    startPosition = gameObject().position();
    itemBeingDragged = &gameObject();
    startParent = gameObject().parent();
    // Let the pointer's raycast pass through the card to the cell beneath.
    engine::setBlocksRaycasts(gameObject(), false);
}

void DraggingCard::onDrag(engine::PointerEventData& data) {
    // A turn that timed out mid-drag took the card away (it may already lie
    // in the next seat's hand); the rest of that gesture must not move it.
    if (itemBeingDragged.get() != &gameObject()) return;
    gameObject().setPosition(engine::Vec3(data.position.x, data.position.y, 0));
}

void DraggingCard::onEndDrag(engine::PointerEventData& data) {
    dragTurn_ = 0;
    itemBeingDragged.reset();
    engine::setBlocksRaycasts(gameObject(), true);
    engine::SceneObject* parent = gameObject().parent();
    engine::SceneObject* start = startParent.get();
    if (parent == start) {
        gameObject().setPosition(startPosition);
        if (releasedOverCell(data)) refusedDropSound();
        return;
    }
    // A card that came from a hand onto a board cell never catches the
    // pointer again, so a later drop on its cell reaches the cell, which
    // refuses it.
    const bool cameFromHand = start == nullptr || !start->compareTag(Slot::kTag);
    const bool nowOnCell = parent != nullptr && parent->compareTag(Slot::kTag);
    if (cameFromHand && nowOnCell) engine::setBlocksRaycasts(gameObject(), false);
}

void DraggingCard::onPointerClick(engine::PointerEventData&) {
    if (Zandri::TapPlacement* tap = Zandri::TapPlacement::Instance.get()) tap->CardTapped(*this);
}
