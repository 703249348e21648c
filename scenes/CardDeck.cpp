/*
 * Builds the deck by walking the suits and, inside each, the rank values, with a picture looked up
 * by a name made from both. Values that no card has throw instead of yielding a wrong sprite name.
 */
#include "scenes/CardDeck.h"

#include <memory>
#include <stdexcept>

#include "scenes/SceneKit.h"

namespace scenes {

namespace {
std::string rankName(int value) {
    switch (value) {
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    case 35: return "A";
    default:
        if (value >= 2 && value <= 10) return std::to_string(value);
        throw std::invalid_argument("no card has the rank value " + std::to_string(value));
    }
}

std::string suitName(Zandri::CardType suit) {
    switch (suit) {
    case Zandri::CardType::Spades: return "Spades";
    case Zandri::CardType::Heart: return "Heart";
    case Zandri::CardType::Diamond: return "Diamond";
    case Zandri::CardType::Club: return "Club";
    }
    // Reached when the number held by suit matches no enumerator, since the switch has no default.
    throw std::invalid_argument("no card has the suit " + std::to_string(static_cast<int>(suit)));
}
} // namespace

std::string cardSpriteName(int cardvalue, Zandri::CardType suit) {
    return "card_" + rankName(cardvalue) + "_" + suitName(suit);
}

std::vector<Zandri::CardsPtr> makeDeck(engine::Engine& engine) {
    std::vector<Zandri::CardsPtr> deck;
    deck.reserve(kDeckCards);
    for (Zandri::CardType suit : kSuits)
        for (int value : kRankValues) {
            auto card = std::make_shared<Zandri::Cards>();
            // The size before the push is the card's number: the 2 of Heart follows 13 Spades and
            // gets 13.
            card->cardindex = static_cast<int>(deck.size());
            card->cardvalue = value;
            card->cardtype = suit;
            card->image = sceneSprite(engine, cardSpriteName(value, suit));
            deck.push_back(std::move(card));
        }
    return deck;
}

} // namespace scenes
