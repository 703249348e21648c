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
    pickUp(gameObject(), itemBeingDragged);
}

void DraggingCard::onDrag(engine::PointerEventData& data) {
    // A turn that timed out mid-drag took the card away (it may already lie
    // in the next seat's hand); the rest of that gesture must not move it.
    if (itemBeingDragged.get() != &gameObject()) return;
    followPointer(gameObject(), data);
}

void DraggingCard::onEndDrag(engine::PointerEventData& data) {
    dragTurn_ = 0;
    if (!letGo(gameObject(), itemBeingDragged)) {
        if (releasedOverCell(data)) refusedDropSound();
        return;
    }
    // A card that came from a hand onto a board cell never catches the
    // pointer again, so a later drop on its cell reaches the cell, which
    // refuses it.
    if (cameIntoSlot(gameObject())) engine::setBlocksRaycasts(gameObject(), false);
}

void DraggingCard::onPointerClick(engine::PointerEventData&) {
    if (Zandri::TapPlacement* tap = Zandri::TapPlacement::Instance.get()) tap->CardTapped(*this);
}
