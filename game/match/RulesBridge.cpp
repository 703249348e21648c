/*
 * Copies the scene's cells and hand into plain rules values, card by card through toRulesCard,
 * keeping list positions so that a move found by the search maps back to its cell and hand card.
 */
#include "game/match/RulesBridge.h"

#include <algorithm>

#include "game/match/DraggingCard.h"
#include "game/match/Slot.h"

namespace Zandri {

rules::Card toRulesCard(const Cards* card) {
    // Checked before the narrowing cast: 256 would wrap to 0 in eight bits.
    if (card == nullptr || card->cardvalue < 1 || card->cardvalue > 255) return rules::Card{};
    // A bad index costs the card only its identity: cardindex 52 becomes 0, while value and suit
    // stay.
    const int index = card->cardindex >= 0 && card->cardindex < rules::kDeckSize ? card->cardindex : 0;
    return rules::Card{static_cast<std::uint8_t>(card->cardvalue),
                       static_cast<rules::Suit>(static_cast<std::uint8_t>(card->cardtype)),
                       static_cast<std::uint8_t>(index)};
}

rules::Board toRulesBoard(const std::vector<engine::Ref<::Slot>>& cells) {
    rules::Board board;
    const int n = std::min<int>(static_cast<int>(cells.size()), rules::kCells);
    for (int i = 0; i < n; ++i) {
        const ::Slot* cell = cells[static_cast<std::size_t>(i)].get();
        if (cell == nullptr || cell->CardIndex == -1) continue;
        // A cell marked taken without a record, or with a record the core
        // cannot rank, is taken but completes no line.
        const rules::Card card = toRulesCard(cell->card.get());
        board.at(i) = card.empty() ? rules::kUnrankedCard : card;
    }
    return board;
}

rules::Hand toRulesHand(const std::vector<engine::Ref<::DraggingCard>>& cards) {
    rules::Hand hand;
    for (const auto& card : cards) {
        const ::DraggingCard* c = card.get();
        // Skipping a missing card instead would shift later entries, and a move's handIndex would
        // then name the wrong card.
        if (!hand.push(c != nullptr ? toRulesCard(c->cards.get()) : rules::Card{})) break;
    }
    return hand;
}

} // namespace Zandri
