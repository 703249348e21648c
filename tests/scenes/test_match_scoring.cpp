// The scoring run of a placement: line highlights, the turn total and the
// combo multiplier.
#include <gtest/gtest.h>

#include "match_unit_fixture.h"

namespace {

using namespace matchtest;

constexpr CardType S = CardType::Spades, H = CardType::Heart, D = CardType::Diamond, C = CardType::Club;

struct ScoringCase {
    const char* name;
    bool combo;
    bool withSequence; // a third scoring line (40) on the diagonal
    bool onlyPair;     // just the horizontal pair
    int points;
    const char* multiplier; // child 1 text, "keep" when left alone
    const char* total;      // child 0 text, "" when no total shows
};

void PrintTo(const ScoringCase& c, std::ostream* os) { *os << c.name; }

class Scoring : public MatchFixture, public ::testing::WithParamInterface<ScoringCase> {
protected:
    engine::Text& totalText(int child) { return *zm().txtTotalTurnScore->child(child)->getComponent<engine::Text>(); }
};

// The card on cell 24 is the nine of diamonds. Horizontally 9S 9D 2H is a
// pair (10), vertically 3D 9D KD a colour (20), on the up-left diagonal
// 8C 9D 10H a sequence (40).
TEST_P(Scoring, TurnPointsAndPresentation) {
    const ScoringCase& c = GetParam();
    startMatch({.ai = false, .players = 2, .combo = c.combo});
    clearBoard();
    board.lay(23, card(9, S));
    board.lay(25, card(2, H));
    if (!c.onlyPair) {
        board.lay(17, card(3, D));
        board.lay(31, card(13, D));
    }
    if (c.withSequence) {
        board.lay(16, card(8, C));
        board.lay(32, card(10, H));
    }
    totalText(1).text = "keep";
    const CardsPtr placed = card(9, D);
    board.lay(24, placed);
    const auto startingPlays = buttonSource->playCount();

    zm().CheckForScore(24);
    EXPECT_FALSE(zm().isTurnTimerRunning());
    EXPECT_EQ(zm().DummyCards[24]->sprite, placed->image);
    // First highlight: the horizontal pair, with its three cells shown.
    runner.runFor(0.5f, 0.05f);
    EXPECT_TRUE(zm().DummyParent->activeSelf());
    EXPECT_EQ(zm().txtScoreAnimation->text, "Pair +10");
    for (int i = 0; i < 49; ++i) EXPECT_EQ(zm().DummyCards[i]->gameObject().activeSelf(), i >= 23 && i <= 25) << i;
    if (!c.onlyPair) {
        runner.runFor(1.1f, 0.05f); // 1.6 s: the win sound has played
        EXPECT_GT(buttonSource->playCount(), startingPlays);
        EXPECT_EQ(buttonSource->clip->name, "you_win");
        runner.runFor(0.8f, 0.05f); // second highlight
        EXPECT_EQ(zm().txtScoreAnimation->text, "Color +20");
    }
    ASSERT_TRUE(runner.runUntil([&] { return zm().CurrentTurn == 1; }, 12.0f, 0.05f));
    EXPECT_EQ(zm().UIPlayer[0]->Score, c.points);
    EXPECT_EQ(zm().UIPlayer[0]->txtPlayerScore->text, std::to_string(c.points));
    EXPECT_EQ(totalText(1).text, c.multiplier);
    EXPECT_EQ(totalText(0).text, c.total);
    if (c.onlyPair) {
        EXPECT_EQ(buttonSource->playCount(), startingPlays);
    }
    EXPECT_FALSE(zm().DummyParent->activeSelf());
    EXPECT_FALSE(zm().txtTotalTurnScore->activeSelf());
    EXPECT_FALSE(zm().txtScoreAnimation->gameObject().activeSelf());
    EXPECT_TRUE(zm().isTurnTimerRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, Scoring,
                         ::testing::Values(ScoringCase{"pair_and_colour_combo", true, false, false, 60, "2X", "+60"},
                                           ScoringCase{"pair_and_colour_plain", false, false, false, 30, "keep", "+30"},
                                           ScoringCase{"three_lines_combo", true, true, false, 210, "3X", "+210"},
                                           ScoringCase{"single_line_combo", true, false, true, 10, "keep", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MatchFixture, PlacementCompletingNothingChangesTurnAtOnce) {
    startMatch({.ai = false, .players = 2});
    clearBoard();
    board.lay(24, card(9, D));
    zm().CheckForScore(24);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(zm().UIPlayer[0]->Score, 0);
    EXPECT_FALSE(zm().DummyParent->activeSelf());
    EXPECT_FALSE(zm().txtScoreAnimation->gameObject().activeSelf());
}

TEST_F(MatchFixture, ScoringAnUnknownCellLogsAndStillChangesTurn) {
    startMatch({.ai = false, .players = 2});
    zm().CheckForScore(-1);
    EXPECT_EQ(zm().CurrentTurn, 1);
    zm().CheckForScore(99);
    EXPECT_EQ(zm().CurrentTurn, 0);
}

} // namespace
