#pragma once
// A board cell. It parses its index from its object's name ("S" + index) the
// first time it becomes active, accepts drops of dragged hand cards onto an
// empty cell, and owns the twelve lines of three that contain it.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "game/match/Cards.h"

class DraggingCard;

class Slot : public engine::Component, public engine::IDropHandler, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Slot)
public:
    static constexpr std::string_view kTag = "Droper";

    std::int32_t SlotId = -1;
    // -1 while the cell is empty, otherwise the cardindex of its card.
    std::int32_t CardIndex = -1;
    Zandri::CardsPtr card;

    Zandri::SlotsGird HorizonalLine;
    Zandri::SlotsGird HorizonalLeftLine;
    Zandri::SlotsGird HorizonalRightLine;
    Zandri::SlotsGird VerticalLine;
    Zandri::SlotsGird VerticalTopLine;
    Zandri::SlotsGird VerticalBottomLine;
    Zandri::SlotsGird CorssRightLine;
    Zandri::SlotsGird CorssLeftLine;
    Zandri::SlotsGird CrossRightTopLine;
    Zandri::SlotsGird CrossRightBottomLine;
    Zandri::SlotsGird CrossLeftTopLine;
    Zandri::SlotsGird CrossLeftBottomLine;

    // The twelve lines in declared order (HorizonalLine .. CrossLeftBottomLine).
    std::array<Zandri::SlotsGird*, 12> lines();
    std::array<const Zandri::SlotsGird*, 12> lines() const;

    // The card object lying on the cell (its first child), or nullptr.
    engine::SceneObject* item() const;

    // Sets CardIndex to -1 and SlotId from the object's name, once. Runs when
    // the cell first becomes active; the match controller also calls it before
    // it lays the start cards, so the order of first activation does not
    // matter. A name whose tail is not a decimal number logs an error and
    // leaves SlotId at -1.
    void ensureInitialised();
    bool initialised() const { return initialised_; }

    // Parses "<one character><decimal digits>"; -1 when the tail is empty,
    // holds anything but digits or does not fit in 32 bits.
    static std::int32_t parseSlotId(std::string_view objectName);

    // Lays a hand card on this cell and starts its scoring, or refuses it
    // (false, nothing changed): the cell is occupied or the match takes no
    // placement now. Drops and taps both come here.
    bool TakeCard(DraggingCard& draggingCard);

    void onDrop(engine::PointerEventData& data) override;
    // A tap on the cell lays the card chosen by a tap there (TapPlacement).
    void onPointerClick(engine::PointerEventData& data) override;

protected:
    void onStart() override { ensureInitialised(); }
    bool wantsUpdate() const override { return false; }

private:
    bool initialised_ = false;
};
