#pragma once
// The match's shared vocabulary: the playing-card record, its suit, the rank of
// a line of three cards, the scoring-line record a board cell owns twelve of,
// and the computer opponent's candidate move.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

class Slot;

namespace Zandri {

// Suit. Only equality of suits matters to the game; there is no member 0.
enum class CardType : std::int32_t {
    Spades = 1,
    Heart = 2,
    Diamond = 3,
    Club = 4,
};

// Rank of a line of three cards. HighCard doubles as "no scoring combination"
// and as the result for an incomplete or missing line.
enum class UserSpecificarion : std::int32_t {
    Trail = 6,
    PureSequence = 5,
    Sequence = 4,
    Color = 3,
    Pair = 2,
    HighCard = 1,
};

// The member's name ("PureSequence"); players see it in the score pop-up.
// A value outside the enumeration gives its decimal number.
std::string ToString(UserSpecificarion value);

// One playing card. Rank values: 2..10, 11 jack, 12 queen, 13 king, 35 ace.
// cardindex identifies the card and is never -1 (a board cell uses -1 for
// "empty").
struct Cards {
    std::int32_t cardindex = 0;
    std::int32_t cardvalue = 0;
    CardType cardtype = CardType::Spades;
    engine::SpritePtr image;
};

// The deck's records are shared by hand cards, board cells and lines.
using CardsPtr = std::shared_ptr<Cards>;

// One scoring line: three board cells (or none near the board's edge), the
// rank and points of its last evaluation, and the scratch list of its cards.
struct SlotsGird {
    std::vector<engine::Ref<::Slot>> slots;
    UserSpecificarion CombinationType = UserSpecificarion::HighCard;
    std::vector<CardsPtr> card;
    std::int32_t CardScore = 0;
};

// A candidate move of the computer opponent: empty cell index in Slots, the
// points it would score, and the card's position in the computer's hand.
struct SlotPosPoint {
    std::int32_t Pos = 0;
    std::int32_t Score = 0;
    std::int32_t AICard = 0;
};

} // namespace Zandri
