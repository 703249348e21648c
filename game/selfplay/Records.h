#pragma once
// What a self-play run is asked for and what one match of it gives.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/rules/Computer.h"
#include "game/rules/MatchState.h"

namespace Zandri::selfplay {

using rules::kMaxSeats;
using rules::Level;

struct SimulationOptions {
    std::int64_t matches = 0;
    // One level per seat, seat order; two to four.
    std::vector<Level> levels;
    bool combo = true;
    std::uint64_t seed = 0;
    // Worker threads; 0 or less means one per core.
    int threads = 0;
};

// Thrown for options no run can be made of (no match, a seat count outside
// 2..4).
class SimulationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Rank values run 1 (HighCard) to 6 (Trail); index 0 is unused.
inline constexpr int kRankSlots = 7;

// One match's result. Seats are the seats of the options (levels order).
// Match k opens with seat k mod seats; the turn then goes round in seat order.
struct MatchRecord {
    std::int64_t match = 0;
    std::uint64_t seed = 0; // the match's own seed
    int seats = 0;
    int first = 0; // the seat that moved first
    std::array<Level, kMaxSeats> levels{};
    std::array<int, kMaxSeats> scores{};
    int turns = 0;  // turns opened, passes included
    int passes = 0; // turns that ended without a card (empty hand)
    // Per seat and rank: lines completed and their points before the combo
    // multiplier; `comboPoints` is what the multiplier added on top.
    std::array<std::array<int, kRankSlots>, kMaxSeats> lines{};
    std::array<std::array<int, kRankSlots>, kMaxSeats> linePoints{};
    std::array<int, kMaxSeats> comboPoints{};
};

} // namespace Zandri::selfplay
