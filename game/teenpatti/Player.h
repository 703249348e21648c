#pragma once
// One seat of the Teen Patti table: who sits there, how it plays, its hand
// and the evaluation of that hand. Designers set up the seats; the evaluator
// deals into them and writes the evaluation back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/teenpatti/Cards.h"

namespace TeenPatti {

// Play state of a seat; the evaluator does not consult it.
enum class PlayerState : std::int32_t { None = 0, Wait = 1, Active = 2, Deactive = 3, Removed = 4 };

// How a seat plays its hand. A seat in `Pack` has folded and takes no part in
// the showdown.
enum class PlayerMode : std::int32_t { Blind = 0, Seen = 1, Chal = 2, Pack = 3 };

struct Player {
    // The identifier reported for winners.
    std::int32_t PlayerID = 0;
    std::string PlayerName;
    // The seat is occupied; only occupied seats are dealt cards.
    bool PlayerStatus = false;
    PlayerState State = PlayerState::None;
    PlayerMode Mode = PlayerMode::Blind;
    bool CardSeen = false;
    // The hand: three cards after a deal, in evaluated order once evaluated
    // (a trail keeps the dealt order).
    std::vector<TeenPatti::CardsPtr> Cards;
    // Written by the evaluation.
    UserSpecificarion MySpec = static_cast<UserSpecificarion>(0);
    std::int32_t CardTotal = 0;
    // The suit number of the highest card, written for sequences only.
    std::int32_t ColorTotal = 0;
};

// The table's seat list and the showdown's contender lists refer to the same
// records, so an evaluation is seen through either.
using PlayerPtr = std::shared_ptr<Player>;

} // namespace TeenPatti
