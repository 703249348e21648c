/*
 * Maps a match to its statistics mode and folds finished matches into running totals. recordMatch
 * changes just the ModeStatistics handed to it and does not check whose it is, so the caller must
 * pick the one belonging to result.mode; averageScore later reads the totals built up there.
 */
#include "game/rules/Statistics.h"

#include <algorithm>

namespace Zandri::rules {

StatsMode statsModeOf(bool computer, int level, int seats) {
    if (computer) {
        if (level == 0) return StatsMode::ComputerEasy;
        if (level == 2) return StatsMode::ComputerHard;
        return StatsMode::ComputerNormal;
    }
    if (seats <= 2) return StatsMode::TwoSeats;
    if (seats == 3) return StatsMode::ThreeSeats;
    return StatsMode::FourSeats;
}

std::string statsModeName(StatsMode mode) {
    switch (mode) {
    case StatsMode::ComputerEasy: return "Computer (Easy)";
    case StatsMode::ComputerNormal: return "Computer (Normal)";
    case StatsMode::ComputerHard: return "Computer (Hard)";
    case StatsMode::TwoSeats: return "Two players";
    case StatsMode::ThreeSeats: return "Three players";
    case StatsMode::FourSeats: return "Four players";
    }
    return "";
}

// Rows in the store are found by these words, so they must stay as they are even when the wording
// of statsModeName changes.
std::string statsModeKey(StatsMode mode) {
    switch (mode) {
    case StatsMode::ComputerEasy: return "computer-easy";
    case StatsMode::ComputerNormal: return "computer-normal";
    case StatsMode::ComputerHard: return "computer-hard";
    case StatsMode::TwoSeats: return "seats-2";
    case StatsMode::ThreeSeats: return "seats-3";
    case StatsMode::FourSeats: return "seats-4";
    }
    return "";
}

bool isComputerMode(StatsMode mode) {
    return mode == StatsMode::ComputerEasy || mode == StatsMode::ComputerNormal || mode == StatsMode::ComputerHard;
}

double ModeStatistics::averageScore() const {
    return played > 0 ? static_cast<double>(totalScore) / static_cast<double>(played) : 0.0;
}

void recordMatch(ModeStatistics& stats, const MatchResult& result) {
    // The clamp keeps the range within the arrays and not empty, which dereferencing max_element
    // needs; slots past the seat count are ignored.
    const int seats = std::clamp(result.seats, kMinSeats, kMaxSeats);
    const auto begin = result.scores.begin(), end = result.scores.begin() + seats;
    const std::int32_t top = *std::max_element(begin, end);
    // Scores 120, 120 and 80 give a top of 120 held twice: a draw, with no winner.
    const auto atTop = std::count(begin, end, top);
    bool won = false, drawn = false;
    std::int32_t score = 0, placement = 0;
    if (isComputerMode(result.mode)) {
        const std::int32_t mine = result.scores[0];
        won = mine == top && atTop == 1;
        drawn = mine == top && atTop > 1;
        score = mine;
        placement = result.bestPlacement[0];
        if (won) {
            ++stats.currentStreak;
            stats.longestStreak = std::max(stats.longestStreak, stats.currentStreak);
        } else {
            // A draw ends the streak just as a loss does.
            stats.currentStreak = 0;
        }
    } else {
        // Between people the streak fields are left untouched.
        won = atTop == 1;
        drawn = atTop > 1;
        score = top;
        placement = *std::max_element(result.bestPlacement.begin(), result.bestPlacement.begin() + seats);
    }
    ++stats.played;
    stats.won += won ? 1 : 0;
    stats.drawn += drawn ? 1 : 0;
    stats.bestScore = std::max(stats.bestScore, score);
    stats.bestPlacement = std::max(stats.bestPlacement, placement);
    // A negative score adds 0, so the total never shrinks.
    stats.totalScore += std::max<std::int32_t>(score, 0);
    stats.hintsUsed += std::max(result.hints, 0);
}

} // namespace Zandri::rules
