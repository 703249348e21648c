// The match in progress across runs: the scene's cards as the rules core's
// state, its save at every turn change, its restore on Continue, and the
// statistics at the end of the match.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "game/match/MatchArchive.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/rules/Statistics.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

// A card record as a rules card; a record that is not one of the deck gives a
// card no deck holds, which the consistency check then refuses.
rules::Card rulesCard(const Cards* card) {
    // The range test must come first, since the index is handed straight to deckCard.
    if (card == nullptr || card->cardindex < 0 || card->cardindex >= rules::kDeckSize)
        return rules::Card{255, rules::Suit::Spades, 255};
    return rules::deckCard(card->cardindex);
}

// A missing card, or one without a record, is still pushed as the refused card. Skipping it would
// shorten the list and hide the damage from the check made before saving.
template <int Capacity>
void pushCard(rules::CardList<Capacity>& list, const DraggingCard* card) {
    list.push(rulesCard(card ? card->cards.get() : nullptr));
}

// Scale and position are local to the parent, so they are set after the card has moved under its
// new one.
void placeUnder(engine::SceneObject& card, engine::SceneObject& parent) {
    card.setParent(&parent, true);
    card.setLocalScale(engine::Vec3(1, 1, 1));
    card.setLocalPosition(engine::Vec3(0, 0, 0));
}

} // namespace

// Only reads the scene and changes nothing in it. The result may be inconsistent;
// SaveMatchInProgress checks it before anything is written.
rules::SavedMatch ZandriManager::CaptureMatch() const {
    rules::SavedMatch saved;
    saved.computer = TitleScreen::ISAION;
    saved.level = static_cast<int>(TitleScreen::AILevel);
    saved.hints = HintsUsed;
    saved.bestPlacement = bestPlacement_;
    rules::MatchState& m = saved.state;
    m.rules.seats = NoOfPlayers;
    m.rules.combo = TitleScreen::ISComboModeOn;
    // The same ISAION test decides below whose cards are recorded: each seat's with kept hands,
    // only the current seat's with fresh ones.
    m.rules.hands = TitleScreen::ISAION ? rules::HandRule::Kept : rules::HandRule::Fresh;
    for (std::size_t i = 0; i < Slots.size() && i < static_cast<std::size_t>(rules::kCells); ++i) {
        const Slot* cell = Slots[i].get();
        // CardIndex -1 marks an empty cell. A cell with an index but no card record is not
        // skipped; it becomes the refused card.
        if (cell == nullptr || cell->CardIndex == -1) continue;
        m.board.cells[i] = rulesCard(cell->card.get());
    }
    for (int s = 0; s < NoOfPlayers && s < rules::kMaxSeats; ++s) {
        const engine::SceneObject* hand = refAt(PlayersDeck, s);
        if (hand == nullptr) continue;
        // Fresh hands are shown for the current seat only; the cards of the
        // other containers went back to the pile.
        if (!TitleScreen::ISAION && s != CurrentTurn) continue;
        for (engine::SceneObject* child : hand->children())
            pushCard(m.hands[static_cast<std::size_t>(s)], child->getComponent<DraggingCard>());
    }
    // The order of the pile is kept, because RewardAdded deals from its front and a continued
    // match should deal the same cards.
    for (const auto& card : LocalDeckCard)
        if (card) pushCard(m.pile, card.get());
    for (int s = 0; s < NoOfPlayers && s < rules::kMaxSeats; ++s)
        if (const PlayerUI* panel = refAt(UIPlayer, s)) m.scores[static_cast<std::size_t>(s)] = panel->Score;
    m.turn = CurrentTurn;
    // A saved match counts at least one opened turn, even when it is captured with the counter
    // still at 0.
    m.turnsOpened = std::max(1, turnsOpened_);
    // Counted from the board just captured, not taken from OnTableCard, so the number and the
    // cells in the save agree.
    m.onTable = m.board.filled();
    m.turnOpen = turnOpen_;
    m.finished = false;
    return saved;
}

void ZandriManager::SaveMatchInProgress() {
    // Action_Restart and Action_Exit_Yes close the turn before they discard the match, and
    // matchFinished sets its flag first. This test therefore keeps a later call from writing back
    // a match that was given up or has ended.
    if (!turnOpen_ || finishedRecorded_) return;
    const rules::SavedMatch saved = CaptureMatch();
    // A faulty capture is logged and dropped, and this method leaves the archive as it was.
    if (const std::string fault = rules::matchFault(saved.state); !fault.empty()) {
        engine().log().error("ZandriManager: the match is not saved, " + fault);
        return;
    }
    MatchArchive::of(engine()).saveMatch(rules::encodeSavedMatch(saved));
}

void ZandriManager::CountHint() { rules::countHint(HintsUsed); }

void ZandriManager::matchFinished() {
    if (finishedRecorded_) return;
    // Set before any other work, so a second call records nothing and SaveMatchInProgress stops
    // saving from here on.
    finishedRecorded_ = true;
    MatchArchive archive = MatchArchive::of(engine());
    archive.discardMatch();
    rules::MatchResult result;
    result.mode = rules::statsModeOf(TitleScreen::ISAION, static_cast<int>(TitleScreen::AILevel), NoOfPlayers);
    // The clamp keeps the score loop within the seats the rules core knows, whatever NoOfPlayers
    // holds.
    result.seats = std::clamp(NoOfPlayers, rules::kMinSeats, rules::kMaxSeats);
    // Scores are stored by seat and read by position, so UIPlayer must still be in seat order;
    // ShowWinnerScreen changes that order.
    for (int s = 0; s < result.seats; ++s)
        if (const PlayerUI* panel = refAt(UIPlayer, s)) result.scores[static_cast<std::size_t>(s)] = panel->Score;
    result.bestPlacement = bestPlacement_;
    result.hints = HintsUsed;
    archive.recordMatch(result);
}

// Rebuilds the scene from a save in one pass: a card object for each deck record goes under the
// pile's parent first, then the board and the hands take theirs out, and the turn opens last. The
// saved cards must carry valid deck indices, because the lookup uses them directly.
void ZandriManager::restoreMatch(const rules::SavedMatch& saved) {
    const rules::MatchState& m = saved.state;
    // The card object of every deck index.
    std::array<DraggingCard*, rules::kDeckSize> byIndex{};
    // Without the prefab or the pile's parent the table stays null and each card below is skipped,
    // while scores and turn are still restored.
    if (DragPrefab && DragParent) {
        for (const CardsPtr& record : Deck) {
            if (!record || record->cardindex < 0 || record->cardindex >= rules::kDeckSize) continue;
            engine::SceneObject& copy = engine().instantiate(*DragPrefab, DragParent.get(), false);
            auto* card = copy.getComponent<DraggingCard>();
            if (card == nullptr) {
                // A copy without a DraggingCard cannot be listed or played, so it is removed
                // instead of being left under the pile.
                engine().destroy(copy);
                continue;
            }
            card->cards = record;
            placeUnder(copy, *DragParent);
            if (auto* image = copy.getComponent<engine::Image>(); image && record) image->sprite = record->image;
            copy.setActive(true);
            byIndex[static_cast<std::size_t>(record->cardindex)] = card;
        }
    }
    const auto object = [&byIndex](const rules::Card& c) { return byIndex[c.index]; };

    for (int cell = 0; cell < rules::kCells; ++cell) {
        const rules::Card& c = m.board.at(cell);
        Slot* slot = refAt(Slots, cell);
        // An empty cell is sorted out before the lookup, as it has no deck card to find.
        DraggingCard* card = c.empty() ? nullptr : object(c);
        if (slot == nullptr || card == nullptr) continue;
        placeUnder(card->gameObject(), slot->gameObject());
        // Both switches go off so that a card lying on the board no longer catches the pointer.
        engine::setBlocksRaycasts(card->gameObject(), false);
        if (auto* image = card->gameObject().getComponent<engine::Image>()) image->raycastTarget = false;
        // Index and record are set together: the index tells that the cell is taken, and
        // CaptureMatch reads the card from the record.
        slot->CardIndex = card->cards->cardindex;
        slot->card = card->cards;
        if (engine::Image* overlay = refAt(DummyCards, cell)) overlay->sprite = card->cards->image;
    }
    // The objects already sit under the pile's parent, so only the list is rebuilt, in saved
    // order.
    LocalDeckCard.clear();
    for (const rules::Card& c : m.pile)
        if (DraggingCard* card = object(c)) LocalDeckCard.emplace_back(card);
    for (int s = 0; s < m.rules.seats; ++s) {
        engine::SceneObject* hand = refAt(PlayersDeck, s);
        if (hand == nullptr) continue;
        for (const rules::Card& c : m.hands[static_cast<std::size_t>(s)]) {
            DraggingCard* card = object(c);
            if (card == nullptr) continue;
            placeUnder(card->gameObject(), *hand);
            card->gameObject().setActive(true);
            setPlayable(*card, true);
        }
    }
    // Runs over all containers, not just the seats in play, so that only the hand of the seat on
    // turn is showing.
    for (int i = 0; i < static_cast<int>(PlayersDeck.size()); ++i)
        if (engine::SceneObject* hand = PlayersDeck[static_cast<std::size_t>(i)].get()) hand->setActive(i == m.turn);

    for (int s = 0; s < m.rules.seats; ++s) {
        const std::int32_t score = m.scores[static_cast<std::size_t>(s)];
        if (PlayerUI* panel = refAt(UIPlayer, s)) panel->Score = score;
        showSeatScore(s, score);
        if (static_cast<std::size_t>(s) < PlayerScores.size()) PlayerScores[static_cast<std::size_t>(s)] = score;
    }
    bestPlacement_ = saved.bestPlacement;
    HintsUsed = saved.hints;
    turnsOpened_ = m.turnsOpened;
    OnTableCard = m.onTable;
    CurrentTurn = m.turn;
    engine().log().info("ZandriManager: the saved match continues at seat " + std::to_string(m.turn + 1) + "'s turn");
    // The offer depends on CurrentTurn and OnTableCard, so it is updated after both are restored.
    if (TitleScreen::ISAION) updateOfferButton();
    // Set before the turn opens because handOverWanted reads it: a match between people saved in
    // its first turn then counts as continued and can open covered.
    continued_ = true;
    openTurn(false);
}

} // namespace Zandri
