#pragma once
// An independent reckoning of the board's lines and points, written from the
// rules rather than from the game's evaluation, so that the end-to-end suites
// can check the game's scores against it.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace scenetest {

struct OracleCard {
    int value = 0; // 2..13, 35 for the ace
    int suit = 0;  // 1..4
    bool operator==(const OracleCard&) const = default;
};

using OracleBoard = std::array<std::optional<OracleCard>, 49>;
using Run = std::array<int, 3>;

// Every run of three adjacent cells on the 7 x 7 board, each once: along the
// rows, the columns and both diagonals.
inline const std::vector<Run>& allRuns() {
    static const std::vector<Run> runs = [] {
        std::vector<Run> out;
        const int steps[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
        for (const auto& s : steps)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 7; ++c) {
                    const int r2 = r + 2 * s[0], c2 = c + 2 * s[1];
                    if (r2 < 0 || r2 >= 7 || c2 < 0 || c2 >= 7) continue;
                    Run run{r * 7 + c, (r + s[0]) * 7 + c + s[1], r2 * 7 + c2};
                    std::sort(run.begin(), run.end());
                    out.push_back(run);
                }
        return out;
    }();
    return runs;
}

// Points of three cards: trail 100, pure sequence 60, sequence 40, colour 20,
// pair 10, nothing 0. The ace (35) is in sequence only with 2-3 or K-Q.
inline int linePoints(OracleCard x, OracleCard y, OracleCard z) {
    std::array<int, 3> v{x.value, y.value, z.value};
    std::sort(v.begin(), v.end(), std::greater<>());
    const bool trail = v[0] == v[1] && v[1] == v[2];
    const bool sequence = v[0] == 35 ? ((v[1] == 3 && v[2] == 2) || (v[1] == 13 && v[2] == 12))
                                     : (v[0] == v[1] + 1 && v[1] == v[2] + 1);
    const bool suited = x.suit == y.suit && y.suit == z.suit;
    if (trail) return 100;
    if (sequence && suited) return 60;
    if (sequence) return 40;
    if (suited) return 20;
    if (v[0] == v[1] || v[1] == v[2]) return 10;
    return 0;
}

// The complete runs through `cell` on `board`.
inline std::vector<Run> completeRunsThrough(const OracleBoard& board, int cell) {
    std::vector<Run> out;
    for (const Run& run : allRuns())
        if (std::find(run.begin(), run.end(), cell) != run.end() &&
            std::all_of(run.begin(), run.end(), [&](int i) { return board[static_cast<std::size_t>(i)].has_value(); }))
            out.push_back(run);
    return out;
}

// What a card placed last on `cell` earns: the sum of the points of the runs it
// completes, times their number in combo mode when two or more of them score.
inline int placementPoints(const OracleBoard& boardWithCard, int cell, bool combo) {
    int total = 0, scoring = 0;
    for (const Run& run : completeRunsThrough(boardWithCard, cell)) {
        const int p = linePoints(*boardWithCard[static_cast<std::size_t>(run[0])],
                                 *boardWithCard[static_cast<std::size_t>(run[1])],
                                 *boardWithCard[static_cast<std::size_t>(run[2])]);
        if (p > 0) {
            total += p;
            ++scoring;
        }
    }
    return combo && scoring >= 2 ? total * scoring : total;
}

// The best points any of `hand` earns on any empty cell of `board`.
inline int bestTrial(const OracleBoard& board, const std::vector<OracleCard>& hand, bool combo) {
    int best = 0;
    for (const OracleCard& card : hand)
        for (int cell = 0; cell < 49; ++cell) {
            if (board[static_cast<std::size_t>(cell)]) continue;
            OracleBoard trial = board;
            trial[static_cast<std::size_t>(cell)] = card;
            best = std::max(best, placementPoints(trial, cell, combo));
        }
    return best;
}

} // namespace scenetest
