#include "game/match/TapPlacement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/match/DraggingCard.h"
#include "game/match/RefList.h"
#include "game/match/RulesBridge.h"
#include "game/match/Slot.h"
#include "game/match/ZandriManager.h"
#include "game/shell/CardOptionsPanel.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

// The cards of a hand in hand order (inactive entries are not in the hand).
std::vector<DraggingCard*> cardsOf(const engine::SceneObject& hand) {
    std::vector<DraggingCard*> cards;
    for (engine::SceneObject* child : hand.children())
        if (child->activeSelf())
            if (auto* card = child->getComponent<DraggingCard>()) cards.push_back(card);
    return cards;
}

constexpr engine::KeyCode kHandKeys[TapPlacement::kMaxHandKeys] = {engine::KeyCode::Digit1, engine::KeyCode::Digit2,
                                                                   engine::KeyCode::Digit3, engine::KeyCode::Digit4,
                                                                   engine::KeyCode::Digit5, engine::KeyCode::Digit6};

} // namespace

void TapPlacement::onEnable() { Instance = this; }

void TapPlacement::onDisable() {
    Cancel();
    hideHint();
    if (Instance.get() == this) Instance.reset();
}

engine::SceneObject* TapPlacement::playableHand() const {
    ZandriManager* manager = ZandriManager::Instance.get();
    if (manager == nullptr || !manager->acceptsPlacement()) return nullptr;
    if (TitleScreen::ISAION && manager->CurrentTurn == 1) return nullptr; // the computer's turn
    if (DraggingCard::itemBeingDragged) return nullptr;                   // a drag is under way
    return refAt(manager->PlayersDeck, manager->CurrentTurn);
}

DraggingCard* TapPlacement::chosen() const { return chosen_.get(); }

void TapPlacement::showOutline(engine::SceneObject* outline, engine::SceneObject* over) {
    // The outline stays under this object (a cell takes its first child for
    // the card lying on it), drawn over the board and the hand, and is only
    // moved to where its target stands. It takes its target's scale, so
    // that around a raised card its frame still lies outside the card and
    // leaves the card's corner indices whole.
    if (outline == nullptr) return;
    outline->setActive(over != nullptr);
    if (over == nullptr) return;
    outline->setPosition(over->position());
    outline->setLocalScale(over->localScale());
}

void TapPlacement::Cancel() {
    if (DraggingCard* card = chosen_.get()) card->gameObject().setLocalScale(restScale_);
    chosen_.reset();
    showOutline(SelectionOutline.get(), nullptr);
}

void TapPlacement::choose(DraggingCard& card) {
    Cancel();
    chosen_ = &card;
    card.markChosen();
    restScale_ = card.gameObject().localScale();
    card.gameObject().setLocalScale(restScale_ * kRaisedScale);
    showOutline(SelectionOutline.get(), &card.gameObject());
}

void TapPlacement::CardTapped(DraggingCard& card) {
    tapHandled_ = true;
    if (chosen_.get() == &card) {
        Cancel();
        return;
    }
    engine::SceneObject* hand = playableHand();
    if (hand == nullptr || card.gameObject().parent() != hand) {
        Cancel();
        return;
    }
    choose(card);
}

void TapPlacement::CellTapped(Slot& slot) {
    tapHandled_ = true;
    place(slot);
}

void TapPlacement::place(Slot& slot) {
    DraggingCard* card = chosen_.get();
    engine::SceneObject* hand = playableHand();
    // The choice may have outlived its turn (a time-out, the other seat's move).
    const bool stillPlayable = card != nullptr && hand != nullptr && card->gameObject().parent() == hand;
    if (!stillPlayable) {
        Cancel();
        return;
    }
    // The cell checks the placement as it checks a drop.
    Cancel();
    if (!slot.TakeCard(*card)) {
        if (SoundManager::Instance) SoundManager::Instance->playDropRefused();
        return;
    }
    // A tapped card lands in the middle of its cell and, like a dropped one,
    // never catches the pointer again.
    card->gameObject().setLocalPosition(engine::Vec3(0, 0, 0));
    engine::setBlocksRaycasts(card->gameObject(), false);
}

void TapPlacement::ChooseHandCard(int position) {
    engine::SceneObject* hand = playableHand();
    if (hand == nullptr) return;
    const std::vector<DraggingCard*> cards = cardsOf(*hand);
    if (position < 0 || position >= static_cast<int>(cards.size())) return;
    if (chosen_.get() == cards[static_cast<std::size_t>(position)]) {
        Cancel();
        return;
    }
    choose(*cards[static_cast<std::size_t>(position)]);
}

void TapPlacement::MoveCursor(int columns, int rows) {
    ZandriManager* manager = ZandriManager::Instance.get();
    if (manager == nullptr) return;
    const int cells = static_cast<int>(manager->Slots.size());
    if (cells < kBoardSide * kBoardSide) return;
    if (cursor_ < 0) {
        cursor_ = cells / 2; // the first arrow shows the cursor on the centre cell
    } else {
        // Cells run left to right, top row first.
        const int column = std::clamp(cursor_ % kBoardSide + columns, 0, kBoardSide - 1);
        const int row = std::clamp(cursor_ / kBoardSide + rows, 0, kBoardSide - 1);
        cursor_ = row * kBoardSide + column;
    }
    Slot* slot = refAt(manager->Slots, cursor_);
    showOutline(CellCursor.get(), slot != nullptr ? &slot->gameObject() : nullptr);
}

void TapPlacement::PlaceAtCursor() {
    ZandriManager* manager = ZandriManager::Instance.get();
    if (manager == nullptr || cursor_ < 0) return;
    if (Slot* slot = refAt(manager->Slots, cursor_)) place(*slot);
}

bool TapPlacement::HintOffered() const {
    if (playableHand() == nullptr) return false;
    if (TitleScreen::ISAION) return true;
    return CardOptionsPanel::hintInMultiSeat();
}

std::optional<rules::Move> TapPlacement::Hint() const {
    ZandriManager* manager = ZandriManager::Instance.get();
    engine::SceneObject* hand = playableHand();
    if (manager == nullptr || hand == nullptr) return std::nullopt;
    std::vector<engine::Ref<DraggingCard>> cards;
    for (DraggingCard* card : cardsOf(*hand)) cards.emplace_back(card);
    // A generator of its own, the same every time: asking twice shows the
    // same placement, and the match's draws stay as they were.
    rules::Rng own(0);
    return rules::searchNormal(toRulesBoard(manager->Slots), toRulesHand(cards), TitleScreen::ISComboModeOn, own);
}

void TapPlacement::hideHint() {
    hintCard_.reset();
    hintCell_ = -1;
    showOutline(HintCardOutline.get(), nullptr);
    showOutline(HintCellOutline.get(), nullptr);
}

void TapPlacement::Action_Hint() {
    hideHint();
    if (!HintOffered()) return;
    const std::optional<rules::Move> move = Hint();
    ZandriManager* manager = ZandriManager::Instance.get();
    engine::SceneObject* hand = playableHand();
    if (!move || manager == nullptr || hand == nullptr) return;
    const std::vector<DraggingCard*> cards = cardsOf(*hand);
    Slot* cell = refAt(manager->Slots, move->cell);
    if (move->handIndex < 0 || move->handIndex >= static_cast<int>(cards.size()) || cell == nullptr) return;
    hintCard_ = cards[static_cast<std::size_t>(move->handIndex)];
    hintCell_ = move->cell;
    ++HintsUsed;
    manager->CountHint(); // kept with the saved match and in the statistics
    showOutline(HintCardOutline.get(), &hintCard_->gameObject());
    showOutline(HintCellOutline.get(), &cell->gameObject());
}

void TapPlacement::onUpdate() {
    const engine::Input& input = engine().input();
    // Pointer events come before ticks in a frame: a release that no card or
    // cell answered was a tap elsewhere.
    if (input.getMouseButtonUp(0) && !tapHandled_ && chosen_) Cancel();
    tapHandled_ = false;

    // A choice ends with its turn.
    if (DraggingCard* card = chosen_.get()) {
        engine::SceneObject* hand = playableHand();
        if (hand == nullptr || card->gameObject().parent() != hand) Cancel();
    } else if (SelectionOutline && SelectionOutline->activeSelf()) {
        Cancel(); // the chosen card is gone
    }
    // A hint holds while its card is still playable from the hand and hints
    // are still offered (the switch may have gone off in the meantime).
    if (HintCardOutline && HintCardOutline->activeSelf()) {
        DraggingCard* card = hintCard_.get();
        engine::SceneObject* hand = playableHand();
        if (card == nullptr || hand == nullptr || card->gameObject().parent() != hand || !HintOffered()) hideHint();
        else showOutline(HintCardOutline.get(), &card->gameObject());
    }
    if (HintButton) {
        const bool offered = HintOffered();
        if (HintButton->activeSelf() != offered) HintButton->setActive(offered);
    }
    // The hand's layout may have moved the chosen card.
    if (DraggingCard* card = chosen_.get()) showOutline(SelectionOutline.get(), &card->gameObject());

    if (input.getKeyDown(engine::KeyCode::Left)) MoveCursor(-1, 0);
    if (input.getKeyDown(engine::KeyCode::Right)) MoveCursor(1, 0);
    if (input.getKeyDown(engine::KeyCode::Up)) MoveCursor(0, -1);
    if (input.getKeyDown(engine::KeyCode::Down)) MoveCursor(0, 1);
    for (int i = 0; i < kMaxHandKeys; ++i)
        if (input.getKeyDown(kHandKeys[i])) ChooseHandCard(i);
    if (input.getKeyDown(engine::KeyCode::Return)) PlaceAtCursor();
}

} // namespace Zandri
