#pragma once
// The card object's drag handling: the card follows the pointer and goes back
// where its drag began unless a board cell accepted it. A card that came from
// a hand onto a cell stops catching the pointer for good.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "game/match/Cards.h"
#include "game/match/DragToSlot.h"

class DraggingCard : public engine::Component,
                     private DragToSlot,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
    ENGINE_COMPONENT(DraggingCard)
public:
    // The card object being dragged, or none; the turn timer clears it when a
    // turn runs out in the middle of a drag.
    static inline engine::Ref<engine::SceneObject> itemBeingDragged;

    Zandri::CardsPtr cards;

    // Whether the gesture now under way began while turn `serial` was open
    // (see ZandriManager::turnSerial); false when no gesture is under way.
    bool beganInTurn(std::uint64_t serial) const { return dragTurn_ != 0 && dragTurn_ == serial; }
    // Remembers the open turn in which the card is picked up or chosen by tap,
    // so drops and taps pass the same turn check.
    void markChosen();

    void onBeginDrag(engine::PointerEventData& data) override;
    void onDrag(engine::PointerEventData& data) override;
    void onEndDrag(engine::PointerEventData& data) override;
    // A tap chooses the card for placing by tap (TapPlacement).
    void onPointerClick(engine::PointerEventData& data) override;

protected:
    bool wantsUpdate() const override { return false; }

private:
    std::int32_t count = 0;
    // The open turn the gesture began in; 0 when it began while no turn was
    // open (a scoring run, the end of the match) or no gesture is under way.
    std::uint64_t dragTurn_ = 0;
};
