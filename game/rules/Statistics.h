#pragma once
// The player's record per mode: against the computer one record per level,
// between people one per seat count. A match adds to its mode's record when it
// ends.
//
// Against the computer the record is the person's (seat 0): won when seat 0
// alone has the best score, drawn when it shares it, and the scores and
// placements are seat 0's. Between people on one device there is no single
// owner: a match is won when one seat alone has the best score, drawn when the
// best score is shared, and the scores are the best score of the match and
// the best placement of any seat.
#include <array>
#include <cstdint>
#include <string>

#include "game/rules/MatchState.h"

namespace Zandri::rules {

enum class StatsMode : std::uint8_t { ComputerEasy, ComputerNormal, ComputerHard, TwoSeats, ThreeSeats, FourSeats };
inline constexpr int kStatsModes = 6;
inline constexpr std::array<StatsMode, kStatsModes> kAllStatsModes{StatsMode::ComputerEasy, StatsMode::ComputerNormal,
                                                                   StatsMode::ComputerHard, StatsMode::TwoSeats,
                                                                   StatsMode::ThreeSeats,   StatsMode::FourSeats};

// The mode of a match: `level` 0..2 against the computer (out-of-range levels
// count as Normal), otherwise the seat count 2..4 (clamped).
StatsMode statsModeOf(bool computer, int level, int seats);
// "Computer (Easy)", "Two players", ...
std::string statsModeName(StatsMode mode);
// The name the store keys a mode's row by ("computer-easy", "seats-2", ...).
std::string statsModeKey(StatsMode mode);
bool isComputerMode(StatsMode mode);

struct ModeStatistics {
    std::int32_t played = 0;
    std::int32_t won = 0;
    std::int32_t drawn = 0;
    std::int32_t bestScore = 0;
    std::int32_t bestPlacement = 0;
    std::int64_t totalScore = 0;
    // Against the computer: matches won in a row, now and at most.
    std::int32_t currentStreak = 0;
    std::int32_t longestStreak = 0;
    std::int32_t hintsUsed = 0;

    // totalScore / played, 0 before the first match.
    double averageScore() const;
    friend bool operator==(const ModeStatistics&, const ModeStatistics&) = default;
};

struct MatchResult {
    StatsMode mode = StatsMode::ComputerNormal;
    int seats = 2;
    std::array<std::int32_t, kMaxSeats> scores{};
    // Each seat's best single placement (points of one turn).
    std::array<std::int32_t, kMaxSeats> bestPlacement{};
    int hints = 0;
};

// Adds one finished match to `stats` (of the result's mode).
void recordMatch(ModeStatistics& stats, const MatchResult& result);
// Counts one hint used; the match's record takes it at its end.
inline void countHint(int& hintsThisMatch) {
    if (hintsThisMatch < 10'000) ++hintsThisMatch;
}

} // namespace Zandri::rules
