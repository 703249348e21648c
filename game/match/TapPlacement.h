#pragma once
// Placing a card without dragging it: tap a card of the hand to choose it (it
// is raised and outlined), then tap an empty cell to lay it there; tapping the
// chosen card again, or anywhere else, lets it go. From the keyboard the arrow
// keys move a cursor over the cells, the number keys 1 to 6 choose a hand card
// by its place in the hand and Enter lays the chosen card on the cursor's cell.
// A placement made this way is refused exactly where a drop would be: the
// cell takes it through the same check (Slot::TakeCard).
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/match/DraggingCard.h"
#include "game/rules/Computer.h"

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"

class Slot;

namespace Zandri {

class TapPlacement : public engine::Component {
    ENGINE_COMPONENT(TapPlacement)
public:
    static inline engine::Ref<TapPlacement> Instance;
    static constexpr int kBoardSide = 7;
    static constexpr int kMaxHandKeys = 6;
    // The chosen card grows by this much; with its outline (which grows with
    // it) it stays clear of the turn bar above the hand tray.
    static constexpr float kRaisedScale = 1.08f;

    // ---- scene data ----------------------------------------------------
    // Shown around the chosen card while one is chosen.
    engine::Ref<engine::SceneObject> SelectionOutline;
    // Shown around the keyboard cursor's cell once an arrow key was pressed.
    engine::Ref<engine::SceneObject> CellCursor;
    // The hint control, and the outlines of the hinted card and cell.
    engine::Ref<engine::SceneObject> HintButton;
    engine::Ref<engine::SceneObject> HintCardOutline;
    engine::Ref<engine::SceneObject> HintCellOutline;

    // Hints shown in this match.
    std::int32_t HintsUsed = 0;

    // The hint control: outlines the card and the cell of the placement the
    // computer's Normal search makes for the seat whose turn it is. It draws
    // nothing from the match's random numbers: where no placement scores,
    // the search's random pick comes from a generator of the hint's own.
    void Action_Hint();
    // The placement the hint shows now, if any.
    std::optional<rules::Move> Hint() const;
    // Whether the hint control is offered now: on a person's turn, and when
    // people play each other only while the stored choice allows it
    // (CardOptionsPanel).
    bool HintOffered() const;

    // A card of the hand was tapped: it is chosen, or let go if it was the
    // chosen one. A card the current seat may not play now is not chosen.
    void CardTapped(DraggingCard& card);
    // A cell was tapped: the chosen card is laid on it if the cell takes it;
    // either way the choice ends.
    void CellTapped(Slot& slot);
    // Chooses the hand card at `position` (0-based, in hand order).
    void ChooseHandCard(int position);
    // Moves the cursor by whole cells, staying on the board.
    void MoveCursor(int columns, int rows);
    // Lays the chosen card on the cursor's cell.
    void PlaceAtCursor();
    void Cancel();

    DraggingCard* chosen() const;
    // The cursor's cell, or -1 before the first arrow key.
    int cursorCell() const { return cursor_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    // The hand the current seat plays from when a person may play now.
    engine::SceneObject* playableHand() const;
    void choose(DraggingCard& card);
    void place(Slot& slot);
    void showOutline(engine::SceneObject* outline, engine::SceneObject* over);
    void hideHint();

    // The card and the cell the shown hint outlines.
    engine::Ref<DraggingCard> hintCard_;
    int hintCell_ = -1;

    engine::Ref<DraggingCard> chosen_;
    engine::Vec3 restScale_{1, 1, 1};
    int cursor_ = -1;
    // A tap handled by a card or a cell in this frame; any other release ends
    // the choice.
    bool tapHandled_ = false;
};

} // namespace Zandri
