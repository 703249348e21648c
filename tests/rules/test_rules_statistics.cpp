// The per-mode record: wins, draws and streaks against the computer are the
// person's; between people a match is won when one seat alone is best.
#include <gtest/gtest.h>

#include "game/rules/Statistics.h"

namespace {

using namespace Zandri::rules;

MatchResult result(StatsMode mode, int seats, std::array<std::int32_t, 4> scores, std::array<std::int32_t, 4> best = {},
                   int hints = 0) {
    MatchResult r;
    r.mode = mode;
    r.seats = seats;
    r.scores = scores;
    r.bestPlacement = best;
    r.hints = hints;
    return r;
}

TEST(Statistics, AgainstTheComputerCountsThePersonsMatchesAndStreaks) {
    ModeStatistics s;
    // won, won, draw, lost, won: streak 2 is the longest, now 1.
    recordMatch(s, result(StatsMode::ComputerHard, 2, {50, 40}, {12, 30}, 1));
    recordMatch(s, result(StatsMode::ComputerHard, 2, {70, 10}, {20, 5}));
    recordMatch(s, result(StatsMode::ComputerHard, 2, {30, 30}, {9, 9}, 2));
    recordMatch(s, result(StatsMode::ComputerHard, 2, {20, 90}, {4, 60}));
    recordMatch(s, result(StatsMode::ComputerHard, 2, {80, 79}, {18, 1}));
    EXPECT_EQ(s.played, 5);
    EXPECT_EQ(s.won, 3);
    EXPECT_EQ(s.drawn, 1);
    EXPECT_EQ(s.bestScore, 80);
    EXPECT_EQ(s.bestPlacement, 20); // the computer's 60 is not the person's
    EXPECT_DOUBLE_EQ(s.averageScore(), (50 + 70 + 30 + 20 + 80) / 5.0);
    EXPECT_EQ(s.longestStreak, 2);
    EXPECT_EQ(s.currentStreak, 1);
    EXPECT_EQ(s.hintsUsed, 3);
}

TEST(Statistics, BetweenPeopleAMatchIsWonByASingleBestSeat) {
    ModeStatistics s;
    recordMatch(s, result(StatsMode::FourSeats, 4, {10, 40, 40, 5}, {3, 8, 9, 22}));
    recordMatch(s, result(StatsMode::FourSeats, 4, {10, 45, 30, 5}, {3, 8, 9, 2}));
    // Seats beyond the match's count do not take part.
    recordMatch(s, result(StatsMode::FourSeats, 3, {10, 20, 30, 99}, {1, 2, 3, 99}));
    EXPECT_EQ(s.played, 3);
    EXPECT_EQ(s.won, 2);
    EXPECT_EQ(s.drawn, 1);
    EXPECT_EQ(s.bestScore, 45);
    EXPECT_EQ(s.bestPlacement, 22);
    EXPECT_DOUBLE_EQ(s.averageScore(), (40 + 45 + 30) / 3.0);
    EXPECT_EQ(s.longestStreak, 0);
}

TEST(Statistics, ModesByLevelAndSeatCount) {
    EXPECT_EQ(statsModeOf(true, 0, 2), StatsMode::ComputerEasy);
    EXPECT_EQ(statsModeOf(true, 1, 2), StatsMode::ComputerNormal);
    EXPECT_EQ(statsModeOf(true, 2, 2), StatsMode::ComputerHard);
    EXPECT_EQ(statsModeOf(true, 7, 2), StatsMode::ComputerNormal);
    EXPECT_EQ(statsModeOf(false, 1, 2), StatsMode::TwoSeats);
    EXPECT_EQ(statsModeOf(false, 1, 3), StatsMode::ThreeSeats);
    EXPECT_EQ(statsModeOf(false, 1, 4), StatsMode::FourSeats);
    EXPECT_DOUBLE_EQ(ModeStatistics{}.averageScore(), 0.0);
    int hints = 0;
    countHint(hints);
    countHint(hints);
    EXPECT_EQ(hints, 2);
}

} // namespace
