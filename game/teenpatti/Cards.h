#pragma once
// The showdown evaluator's own card vocabulary: the suit, the rank of a
// three-card hand and the playing-card record. It shares nothing with the
// board-card match, which keeps types of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources.h"

namespace TeenPatti {

// Suit. The suit's number also enters the tie-break totals of pure sequences
// and colours.
enum class CardType : std::int32_t {
    Spades = 1,
    Heart = 2,
    Diamond = 3,
    Club = 4,
};

// Rank of a three-card hand; higher is better. A seat that was never
// evaluated holds the value 0, which is none of these.
enum class UserSpecificarion : std::int32_t {
    Trail = 6,
    PureSequence = 5,
    Sequence = 4,
    Color = 3,
    Pair = 2,
    HighCard = 1,
};

// The member's name as players see it ("PureSequence"); a value outside the
// enumeration gives its decimal number ("0").
std::string ToString(UserSpecificarion value);

// One playing card. Rank values: 2..10, 11 jack, 12 queen, 13 king and 35 ace
// (the tie-break totals depend on the ace being 35).
struct Cards {
    // Position in the full deck, 0..51; also the index of its picture.
    std::int32_t cardindex = 0;
    std::int32_t cardvalue = 0;
    CardType cardtype = CardType::Spades;
    // Not read by the evaluator.
    engine::SpritePtr image;
};

// The deck's records are shared by the deal and the hands.
using CardsPtr = std::shared_ptr<Cards>;

} // namespace TeenPatti
