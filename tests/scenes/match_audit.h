/*
 * Follows a match turn by turn: attach installs two callbacks, the first snapshots board, scores
 * and seat before a turn, the second compares the state afterwards with that snapshot. For a
 * computer seat the snapshot also holds the hand and the best points the oracle finds for it,
 * because both must be taken before a card leaves the hand. Mismatches are reported as test
 * failures, while counters gather across turns so that a suite can check how much ground the match
 * covered.
 */
#pragma once
// Watches a whole match through the match player's turn callbacks and checks
// every turn against the independent oracle: the board changes by at most one
// card, the seat that placed it gains exactly the points the oracle gives,
// nobody else's score moves, seats take turns in order, and the computer
// always plays a move of the best trial score.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "game/match/DraggingCard.h"
#include "match_oracle.h"
#include "scenes/MatchPlayer.h"

namespace scenetest {

inline OracleBoard boardOf(const scenes::MatchPlayer& player) {
    OracleBoard board;
    for (int i = 0; i < 49; ++i) {
        // A cell counts as filled only when it has both an index and a card; otherwise its entry
        // stays empty.
        const Slot& cell = player.cell(i);
        if (cell.CardIndex != -1 && cell.card)
            board[static_cast<std::size_t>(i)] = OracleCard{cell.card->cardvalue,
                                                            static_cast<int>(cell.card->cardtype)};
    }
    return board;
}

inline std::vector<OracleCard> handOf(const scenes::MatchPlayer& player, int seat) {
    std::vector<OracleCard> hand;
    for (engine::SceneObject* card : player.handCards(seat))
        if (auto* dragging = card->getComponent<DraggingCard>(); dragging && dragging->cards)
            hand.push_back({dragging->cards->cardvalue, static_cast<int>(dragging->cards->cardtype)});
    return hand;
}

class MatchAudit {
public:
    MatchAudit(bool combo, int players) : combo_(combo), players_(players) {}

    // Both callbacks capture this, so the audit must stay at the same address and outlive every
    // use of these options.
    void attach(scenes::MatchPlayer::Options& options) {
        options.onTurnStart = [this](scenes::MatchPlayer& p) { turnStarts(p); };
        options.onTurnEnd = [this](scenes::MatchPlayer& p, const scenes::TurnReport& r) { turnEnded(p, r); };
    }

    // Each of the 120 runs, with how often a placement completed it.
    const std::map<Run, int>& completions() const { return completions_; }
    int computerTurnsChecked() const { return computerMoves_; }
    int computerFallbacks() const { return computerFallbacks_; }
    int scoringPlacements() const { return scoringPlacements_; }
    int comboPlacements() const { return comboPlacements_; }
    int heldDrags() const { return heldDrags_; }

private:
    void turnStarts(scenes::MatchPlayer& p) {
        board_ = boardOf(p);
        scores_ = p.scores();
        seat_ = p.currentSeat();
        // The first turn has no predecessor, so the order check starts with the second. With 2
        // players, seat 1 is followed by (1 + 1) % 2 = 0.
        if (lastSeat_ >= 0) {
            EXPECT_EQ(seat_, (lastSeat_ + 1) % players_) << "seats take turns in order";
        }
        lastSeat_ = seat_;
        if (p.isComputerSeat(seat_)) {
            hand_ = handOf(p, seat_);
            best_ = bestTrial(board_, hand_, combo_);
        }
    }

    void turnEnded(scenes::MatchPlayer& p, const scenes::TurnReport& report) {
        const OracleBoard after = boardOf(p);
        std::vector<int> changed;
        // Only newly filled cells are collected in changed; a removed or replaced card is reported
        // here directly.
        for (int i = 0; i < 49; ++i) {
            const auto& was = board_[static_cast<std::size_t>(i)];
            const auto& now = after[static_cast<std::size_t>(i)];
            if (was) {
                EXPECT_EQ(was, now) << "a card left or changed on cell " << i;
            }
            if (!was && now) changed.push_back(i);
        }
        const std::vector<int> scores = p.scores();
        // Stops here on a mismatch, since the loop below indexes both lists by the same seat.
        ASSERT_EQ(scores.size(), scores_.size());
        if (report.heldThroughTimeout) {
            ++heldDrags_;
            EXPECT_TRUE(report.refused) << "a card held through the time-out was taken by its cell";
        }
        // A negative cell means that nothing was placed, so the placement and computer checks
        // below are skipped.
        if (report.cell < 0) {
            EXPECT_TRUE(changed.empty()) << "a turn without a placement changed the board";
            EXPECT_EQ(scores, scores_) << "a turn without a placement changed a score";
            return;
        }
        ASSERT_EQ(changed, std::vector<int>{report.cell}) << "one placement fills exactly its cell";
        // The oracle needs the board with the card already on it. A card completing a 40 and a 10
        // line earns 50, or (40 + 10) * 2 = 100 in combo mode.
        const int points = placementPoints(after, report.cell, combo_);
        for (std::size_t s = 0; s < scores.size(); ++s) {
            // Uses the seat recorded at the turn's start, not the player's current one.
            const int expected = scores_[s] + (static_cast<int>(s) == seat_ ? points : 0);
            EXPECT_EQ(scores[s], expected) << "seat " << s << " after a placement on cell " << report.cell;
        }
        if (points > 0) ++scoringPlacements_;
        int scoringLines = 0;
        for (const Run& run : completeRunsThrough(after, report.cell)) {
            // Runs worth 0 points are counted too, so completions measures coverage of the board
            // rather than scoring.
            ++completions_[run];
            if (linePoints(*after[static_cast<std::size_t>(run[0])], *after[static_cast<std::size_t>(run[1])],
                           *after[static_cast<std::size_t>(run[2])]) > 0)
                ++scoringLines;
        }
        // Counted whether or not combo mode is on.
        if (scoringLines >= 2) ++comboPlacements_;

        if (report.computer) {
            ++computerMoves_;
            const OracleCard placed = *after[static_cast<std::size_t>(report.cell)];
            EXPECT_NE(std::find(hand_.begin(), hand_.end(), placed), hand_.end())
                << "the computer played a card that was not in its hand";
            // Compares points, not cells, so any of several equally good moves passes.
            EXPECT_EQ(points, best_) << "the computer's move on cell " << report.cell << " is not a best trial";
            // A best of 0 means that no card in the hand could score on any empty cell.
            if (best_ == 0) ++computerFallbacks_;
        }
    }

    bool combo_;
    int players_;
    OracleBoard board_{};
    std::vector<int> scores_;
    std::vector<OracleCard> hand_;
    int best_ = 0;
    int seat_ = -1;
    int lastSeat_ = -1;
    std::map<Run, int> completions_;
    int computerMoves_ = 0;
    int computerFallbacks_ = 0;
    int scoringPlacements_ = 0;
    int comboPlacements_ = 0;
    int heldDrags_ = 0;
};

} // namespace scenetest
