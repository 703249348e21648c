#pragma once
// Cards as plain values. A card is its rank value (2..10, 11 jack, 12 queen,
// 13 king, 35 ace), its suit and its deck index (0..51, suit by suit from the
// two up to the ace). The value 0 marks "no card" (an empty board cell).
#include <array>
#include <cstdint>
#include <stdexcept>

namespace Zandri::rules {

// Same numbers as the match's CardType: Spades 1, Heart 2, Diamond 3, Club 4.
enum class Suit : std::uint8_t { Spades = 1, Heart = 2, Diamond = 3, Club = 4 };

inline constexpr int kAce = 35;
inline constexpr int kDeckSize = 52;
inline constexpr std::array<std::uint8_t, 13> kRankValues{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kAce};
inline constexpr std::array<Suit, 4> kSuits{Suit::Spades, Suit::Heart, Suit::Diamond, Suit::Club};

struct Card {
    std::uint8_t value = 0; // 0: no card
    Suit suit{};
    std::uint8_t index = 0; // deck index 0..51

    // No card to rank: the cell is free or holds an unranked card.
    constexpr bool empty() const { return value == 0; }
    friend constexpr bool operator==(const Card&, const Card&) = default;
};
static_assert(sizeof(Card) == 3);

// Takes a cell but completes no line (the match scene's cell that is marked
// taken without a card record).
inline constexpr Card kUnrankedCard{0, Suit{0xFF}, 0};

inline constexpr bool isRankValue(int value) { return (value >= 2 && value <= 13) || value == kAce; }

// The card with deck index `index` (0..51); throws std::out_of_range otherwise.
constexpr Card deckCard(int index) {
    if (index < 0 || index >= kDeckSize) throw std::out_of_range("no card has the deck index");
    return Card{kRankValues[static_cast<std::size_t>(index % 13)], kSuits[static_cast<std::size_t>(index / 13)],
                static_cast<std::uint8_t>(index)};
}

// A card of the given value and suit, numbered as in the deck. Throws
// std::invalid_argument for a value or suit that no card has.
constexpr Card makeCard(int value, Suit suit) {
    if (!isRankValue(value)) throw std::invalid_argument("no card has this rank value");
    const int s = static_cast<int>(suit);
    if (s < 1 || s > 4) throw std::invalid_argument("no card has this suit");
    const int rankPos = value == kAce ? 12 : value - 2;
    return Card{static_cast<std::uint8_t>(value), suit, static_cast<std::uint8_t>((s - 1) * 13 + rankPos)};
}

// The 52 cards in deck-index order.
constexpr std::array<Card, kDeckSize> fullDeck() {
    std::array<Card, kDeckSize> deck{};
    for (int i = 0; i < kDeckSize; ++i) deck[static_cast<std::size_t>(i)] = deckCard(i);
    return deck;
}

} // namespace Zandri::rules
