#pragma once
// The 52 card records of the match as designer data, and the names of their
// pictures. Cards are numbered 0 to 51 suit by suit (Spades, Heart, Diamond,
// Club), each suit from 2 up to the ace; rank values are 2..10, 11 jack,
// 12 queen, 13 king and 35 ace.
#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/match/Cards.h"

namespace scenes {

inline constexpr int kDeckCards = 52;
inline constexpr std::array<int, 13> kRankValues{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 35};
inline constexpr std::array<Zandri::CardType, 4> kSuits{Zandri::CardType::Spades, Zandri::CardType::Heart,
                                                        Zandri::CardType::Diamond, Zandri::CardType::Club};

// "card_<rank>_<suit>": rank 2..10, J, Q, K or A, suit Spades, Heart, Diamond
// or Club ("card_A_Spades"). Throws std::invalid_argument for a value or suit
// that no card has.
std::string cardSpriteName(int cardvalue, Zandri::CardType suit);
inline constexpr const char* kCardBackSprite = "card_back";

// The 52 records in cardindex order, with their face sprites.
std::vector<Zandri::CardsPtr> makeDeck(engine::Engine& engine);

} // namespace scenes
