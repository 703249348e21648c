// How a match presents itself beyond the rules: the animation speed, the
// seat's score counting up with the pop-ups, and turns without a time limit.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "game/shell/PlaySettings.h"
#include "match_unit_fixture.h"

namespace {

using namespace matchtest;

constexpr CardType S = CardType::Spades, H = CardType::Heart, D = CardType::Diamond;

class Presentation : public MatchFixture {
protected:
    void TearDown() override {
        eng.prefs().deleteAll();
        MatchFixture::TearDown();
    }
    // The card on cell 24 completes a pair (10) horizontally and a colour (20)
    // vertically: a run of two highlights and a turn total.
    void layPairAndColour() {
        clearBoard();
        board.lay(23, card(9, S));
        board.lay(25, card(2, H));
        board.lay(17, card(3, D));
        board.lay(31, card(13, D));
        board.lay(24, card(9, D));
    }
    std::string panelScore() { return zm().UIPlayer[0]->txtPlayerScore->text; }
    std::string headerScore() { return zm().CurrentPlayerUI->txtPlayerScore->text; }
};

struct SpeedCase {
    const char* name;
    int stored;   // under "AnimationSpeed"; -1 stores nothing
    float factor; // of the normal timing
};

class AnimationSpeed : public Presentation, public ::testing::WithParamInterface<SpeedCase> {};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

// Two highlights of 2 s and a total of 1.5 s at normal speed.
TEST_P(AnimationSpeed, ScalesTheScoringRun) {
    if (GetParam().stored >= 0) eng.prefs().setInt(PlaySettings::AnimationSpeedKey, GetParam().stored);
    startMatch({.ai = false, .players = 2, .combo = true});
    layPairAndColour();
    const float run = 5.5f * GetParam().factor;
    zm().CheckForScore(24);
    runner.runFor(run - 0.15f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 0);
    runner.runFor(0.3f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(zm().UIPlayer[0]->Score, 60);
}

// The computer slides its card onto the board 3.3 s into its turn at normal speed.
TEST_P(AnimationSpeed, ScalesTheComputersMove) {
    if (GetParam().stored >= 0) eng.prefs().setInt(PlaySettings::AnimationSpeedKey, GetParam().stored);
    startMatch({.ai = true, .players = 2});
    zm().ChangeTurn(); // the computer's turn
    ASSERT_EQ(zm().CurrentTurn, 1);
    const int before = filledCells();
    runner.runFor(3.3f * GetParam().factor - 0.1f, 0.02f);
    EXPECT_EQ(filledCells(), before);
    runner.runFor(0.2f, 0.02f);
    EXPECT_EQ(filledCells(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeed,
                         ::testing::Values(SpeedCase{"nothing_stored", -1, 1.0f}, SpeedCase{"normal", 0, 1.0f},
                                           SpeedCase{"fast", 1, 0.5f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The score texts follow the pop-ups while the seat's Score changes only at
// the end of the run; the header, which mirrors the seat in turn, shows the
// same as the seat's panel throughout.
TEST_F(Presentation, SeatAndHeaderScoresCountUpWithThePopUps) {
    startMatch({.ai = false, .players = 2, .combo = true});
    layPairAndColour();
    zm().CheckForScore(24);
    runner.runFor(0.1f, 0.05f);
    const int early = std::stoi(panelScore());
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 10);
    EXPECT_EQ(headerScore(), panelScore());
    runner.runFor(1.0f, 0.05f); // the pair's pop-up
    EXPECT_EQ(zm().txtScoreAnimation->text, "Pair +10");
    EXPECT_EQ(panelScore(), "10");
    EXPECT_EQ(headerScore(), "10");
    EXPECT_EQ(zm().UIPlayer[0]->Score, 0);
    runner.runFor(2.0f, 0.05f); // the colour's pop-up
    EXPECT_EQ(zm().txtScoreAnimation->text, "Color +20");
    EXPECT_EQ(panelScore(), "30");
    runner.runFor(1.5f, 0.05f); // the total, doubled by the combo
    EXPECT_TRUE(zm().txtTotalTurnScore->activeSelf());
    EXPECT_EQ(panelScore(), "60");
    EXPECT_EQ(headerScore(), "60");
    ASSERT_TRUE(runner.runUntil([&] { return zm().CurrentTurn == 1; }, 3.0f, 0.05f));
    EXPECT_EQ(zm().UIPlayer[0]->Score, 60);
    EXPECT_EQ(panelScore(), "60");
    EXPECT_EQ(headerScore(), "0") << "the header now mirrors the next seat";
}

// The last placement ends the match without a turn change; the header must
// not be left showing the seat's score from before it.
TEST_F(Presentation, TheHeaderIsNotLeftStaleByTheLastPlacement) {
    startMatch({.ai = false, .players = 2, .combo = true});
    layPairAndColour();
    for (int i = 0; i < 49; ++i)
        if (board.cells[i]->CardIndex == -1) board.lay(i, card(2 + i % 5, i % 2 ? S : H));
    zm().UIPlayer[0]->Score = 100;
    zm().CheckForScore(24);
    runner.runFor(10.0f, 0.05f);
    ASSERT_TRUE(zm().GameCompletUI->activeSelf());
    EXPECT_EQ(headerScore(), std::to_string(zm().UIPlayer[0]->Score));
}

TEST_F(Presentation, WithoutATimeLimitOnlyAPlacementEndsTheTurn) {
    eng.prefs().setInt(PlaySettings::TurnTimeKey, PlaySettings::NoTurnLimit);
    startMatch({.ai = false, .players = 2});
    EXPECT_FALSE(zm().isTurnTimerRunning());
    runner.runFor(120.0f, 0.5f);
    EXPECT_EQ(zm().CurrentTurn, 0);
    board.lay(0, card(5, S));
    zm().CheckForScore(0);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_FALSE(zm().isTurnTimerRunning());
}

// A seat that holds no card could never place, so without a limit it passes.
TEST_F(Presentation, WithoutATimeLimitASeatWithNoCardPasses) {
    eng.prefs().setInt(PlaySettings::TurnTimeKey, PlaySettings::NoTurnLimit);
    startMatch({.ai = true, .players = 2});
    drainPile();
    for (DraggingCard* c : handCards(1)) c->gameObject().setParent(zm().DragParent.get(), true);
    zm().ChangeTurn();
    ASSERT_EQ(zm().CurrentTurn, 1);
    runner.runFor(Zandri::ZandriManager::kNoCardPass + 0.2f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 0);
}

} // namespace
