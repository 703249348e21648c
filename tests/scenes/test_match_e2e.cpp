// Whole matches on the real match scene, played through the pointer with a
// fake clock and checked turn by turn against an independent oracle.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/match/DraggingCard.h"
#include "match_audit.h"
#include "match_fixture.h"

namespace scenetest {
namespace {

int logCount(engine::Engine& engine, const std::string& text) {
    const auto entries = engine.log().entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Info && e.text == text;
    }));
}

// The state every finished match must end in, whatever the mode.
void expectFinishedMatch(MatchHarness& h, const scenes::MatchResult& result, const MatchAudit& audit) {
    scenes::MatchPlayer& player = h.player();
    Zandri::ZandriManager& match = h.match();
    ASSERT_TRUE(result.finished) << "the match did not reach the winner screen";
    EXPECT_TRUE(player.emptyCells().empty());
    EXPECT_EQ(result.placements, 45) << "45 cards join the four start cards";

    // Every run completed exactly once.
    EXPECT_EQ(audit.completions().size(), allRuns().size());
    for (const auto& [run, times] : audit.completions())
        EXPECT_EQ(times, 1) << "run " << run[0] << "-" << run[1] << "-" << run[2];

    // Every card is somewhere, once: 49 on the cells, the rest in the pile or a hand.
    std::set<int> seen;
    int onCells = 0, elsewhere = 0;
    h.engine().forEachObject([&](engine::SceneObject& o) {
        auto* card = o.getComponent<DraggingCard>();
        if (card == nullptr || &o == match.DragPrefab.get()) return;
        ASSERT_TRUE(card->cards);
        EXPECT_TRUE(seen.insert(card->cards->cardindex).second) << "card " << card->cards->cardindex << " twice";
        engine::SceneObject* parent = o.parent();
        ASSERT_NE(parent, nullptr);
        if (auto* cell = parent->getComponent<Slot>()) {
            ++onCells;
            EXPECT_EQ(cell->card, card->cards) << "cell " << cell->SlotId << " records another card than it holds";
            EXPECT_EQ(cell->item(), &o);
        } else {
            const bool inHand = std::any_of(match.PlayersDeck.begin(), match.PlayersDeck.end(),
                                            [&](const auto& hand) { return hand.get() == parent; });
            EXPECT_TRUE(parent == match.DragParent.get() || inHand) << "a card lies under " << parent->path();
            ++elsewhere;
        }
    });
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(onCells, 49);
    EXPECT_EQ(elsewhere, 3);

    // The result board for this many seats is shown and the turn cycle is over.
    const engine::SceneObject* boards[] = {match.Win2Player.get(), match.Win3Player.get(), match.Win4Player.get()};
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(boards[n - 2]->activeSelf(), n == match.NoOfPlayers);
    EXPECT_EQ(logCount(h.engine(), "Game Finish"), 1);
    const int turn = match.CurrentTurn;
    h.runner().runFor(90.0f, 0.1f);
    EXPECT_EQ(match.CurrentTurn, turn) << "a turn opened after the end";
    EXPECT_FALSE(match.isTurnTimerRunning());
    EXPECT_FALSE(match.acceptsPlacement());
    EXPECT_EQ(logCount(h.engine(), "Game Finish"), 1);
}

TEST(MatchEndToEnd, TwoSeatsAgainstTheComputerWithTimeOuts) {
    MatchHarness h({.players = 2, .computer = true, .combo = true, .seed = 11});
    MatchAudit audit(/*combo=*/true, 2);
    scenes::MatchPlayer::Options options;
    options.seed = 5;
    options.timeoutShare = 0.25;
    options.heldDragShare = 0.6;
    audit.attach(options);
    const scenes::MatchResult result = h.player().playWholeMatch(options);

    expectFinishedMatch(h, result, audit);
    EXPECT_GT(result.timeouts, 0);
    EXPECT_GT(audit.heldDrags(), 0);
    EXPECT_EQ(result.refusedDrops, 0) << "a drag onto an empty cell during an open turn was refused";
    EXPECT_GE(audit.computerTurnsChecked(), 20);
    EXPECT_GT(audit.scoringPlacements(), 0);
    EXPECT_EQ(h.match().OnTableCard, 4 + result.placements - audit.computerTurnsChecked())
        << "only the cards dropped by hand count on the table";
}

struct MultiCase {
    int players;
    bool combo;
    std::uint64_t seed;
};
// Names the case in test lists and failure messages.
void PrintTo(const MultiCase& c, std::ostream* os) {
    *os << c.players << " seats, " << (c.combo ? "combo" : "no combo") << ", seed " << c.seed;
}

class MultiPlayerMatch : public testing::TestWithParam<MultiCase> {};

TEST_P(MultiPlayerMatch, FillsTheBoardWithTimeOutsMixedIn) {
    const MultiCase c = GetParam();
    MatchHarness h({.players = c.players, .computer = false, .combo = c.combo, .seed = c.seed});
    MatchAudit audit(c.combo, c.players);
    scenes::MatchPlayer::Options options;
    options.seed = c.seed * 3 + 1;
    options.timeoutShare = 0.25;
    options.heldDragShare = 0.5;
    options.waitFrameSeconds = 0.05f;
    audit.attach(options);
    const scenes::MatchResult result = h.player().playWholeMatch(options);

    expectFinishedMatch(h, result, audit);
    EXPECT_GT(result.timeouts, 0);
    EXPECT_GT(audit.heldDrags(), 0);
    EXPECT_EQ(result.refusedDrops, 0);
    EXPECT_EQ(h.match().OnTableCard, 49) << "every card after the start was dropped by hand";
    EXPECT_EQ(h.match().LocalDeckCard.size(), 3u) << "the pile keeps every card that is not on the board";
}

INSTANTIATE_TEST_SUITE_P(Seats, MultiPlayerMatch, testing::Values(MultiCase{3, false, 21}, MultiCase{4, true, 22}),
                         [](const testing::TestParamInfo<MultiCase>& param) {
                             return std::to_string(param.param.players) + "Seats" +
                                    (param.param.combo ? "Combo" : "Plain");
                         });

// A scripted match with fixed seeds. The figures below were recorded from a
// run of this script: a change to the game's results (dealing, scoring, the
// computer's choices, the turn cycle) shows up here first. Re-record them
// only for a change that is meant to alter results.
TEST(MatchEndToEnd, ScriptedMatchEndsInThePinnedState) {
    MatchHarness h({.players = 2, .computer = true, .combo = true, .seed = 2024});
    scenes::MatchPlayer::Options options;
    options.seed = 7;
    options.timeoutShare = 0.1;
    options.waitFrameSeconds = 0.1f;
    const scenes::MatchResult result = h.player().playWholeMatch(options);
    ASSERT_TRUE(result.finished);

    std::string board;
    for (int i = 0; i < 49; ++i) board += std::to_string(h.player().cell(i).CardIndex) + (i < 48 ? "," : "");
    const std::vector<int> pinnedScores{770, 2320};
    const std::string pinnedBoard =
        "5,43,45,33,47,19,46,14,15,29,40,41,42,28,25,30,51,31,48,22,2,27,0,23,11,"
        "35,9,20,1,18,24,17,50,21,12,16,44,4,10,13,26,49,3,39,38,32,34,36,37";
    const int pinnedTurns = 46;
    EXPECT_EQ(result.scores, pinnedScores);
    EXPECT_EQ(board, pinnedBoard);
    EXPECT_EQ(result.turns, pinnedTurns);
}

} // namespace
} // namespace scenetest
