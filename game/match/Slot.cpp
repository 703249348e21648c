#include "game/match/Slot.h"

#include <charconv>
#include <string>

#include "engine/engine.h"
#include "game/match/DraggingCard.h"
#include "game/match/TapPlacement.h"
#include "game/match/ZandriManager.h"

std::array<Zandri::SlotsGird*, 12> Slot::lines() {
    return {&HorizonalLine,     &HorizonalLeftLine,    &HorizonalRightLine, &VerticalLine,
            &VerticalTopLine,   &VerticalBottomLine,   &CorssRightLine,     &CorssLeftLine,
            &CrossRightTopLine, &CrossRightBottomLine, &CrossLeftTopLine,   &CrossLeftBottomLine};
}

std::array<const Zandri::SlotsGird*, 12> Slot::lines() const {
    return {&HorizonalLine,     &HorizonalLeftLine,    &HorizonalRightLine, &VerticalLine,
            &VerticalTopLine,   &VerticalBottomLine,   &CorssRightLine,     &CorssLeftLine,
            &CrossRightTopLine, &CrossRightBottomLine, &CrossLeftTopLine,   &CrossLeftBottomLine};
}

engine::SceneObject* Slot::item() const { return gameObject().child(0); }

std::int32_t Slot::parseSlotId(std::string_view objectName) {
    if (objectName.size() < 2) return -1;
    std::string_view tail = objectName.substr(1);
    for (char ch : tail)
        if (ch < '0' || ch > '9') return -1;
    std::int32_t value = -1;
    auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    if (error != std::errc{} || end != tail.data() + tail.size()) return -1;
    return value;
}

void Slot::ensureInitialised() {
    if (initialised_) return;
    initialised_ = true;
    CardIndex = -1;
    SlotId = parseSlotId(gameObject().name());
    if (SlotId < 0)
        engine().log().error("Slot: the name \"" + gameObject().name() +
                             "\" is not one character followed by the cell index");
}

void Slot::onDrop(engine::PointerEventData&) {
    engine::SceneObject* dragged = DraggingCard::itemBeingDragged.get();
    if (dragged == nullptr) return; // the turn ran out during the drag
    auto* draggingCard = dragged->getComponent<DraggingCard>();
    if (draggingCard == nullptr) return;
    // A refused card returns on end-drag.
    TakeCard(*draggingCard);
}

void Slot::onPointerClick(engine::PointerEventData&) {
    if (Zandri::TapPlacement* tap = Zandri::TapPlacement::Instance.get()) tap->CellTapped(*this);
}

bool Slot::TakeCard(DraggingCard& draggingCard) {
    if (item() != nullptr) return false; // occupied
    // Between a placement and the next turn change the controller refuses
    // further placements, so one turn never starts two scoring runs and the
    // turn that follows is not skipped; a card of another seat's hand, or one
    // picked up or chosen before this turn opened, is refused too, so a
    // gesture held across a turn change never places for the wrong seat.
    Zandri::ZandriManager* manager = Zandri::ZandriManager::Instance.get();
    if (manager == nullptr || !manager->acceptsPlacementOf(draggingCard)) return false;

    draggingCard.gameObject().setParent(&gameObject(), true);
    manager->RemoveCard(draggingCard);
    if (draggingCard.cards) {
        CardIndex = draggingCard.cards->cardindex;
        card = draggingCard.cards;
    } else {
        engine().log().error("Slot: the dropped card has no card record");
    }
    manager->CheckForScore(SlotId);
    return true;
}
