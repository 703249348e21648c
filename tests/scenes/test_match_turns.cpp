// Set-up, the turn cycle, the hands and the turn timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match_unit_fixture.h"

namespace {

using namespace matchtest;

// Frame length for the simulated clock: one second of play is 20 frames, and no real time passes.
constexpr float kStep = 0.05f;

// Adds clock and log helpers to the match fixture. The tests let turns expire by running simulated
// time, so their results rest on the 30 second turn length.
class TurnCycle : public MatchFixture {
protected:
    void runSeconds(float seconds) { runner.runFor(seconds, kStep); }
    // Counts entries whose whole text equals the argument; an entry that merely contains it is not
    // counted.
    int countLog(const std::string& text) {
        auto entries = eng.log().entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.text == text; }));
    }
};

TEST_F(TurnCycle, SetUpLaysFourStartCardsAndOpensSeatZero) {
    startMatch({.ai = true});
    EXPECT_EQ(zm().OnTableCard, 4);
    EXPECT_EQ(zm().CurrentTurn, 0);
    EXPECT_EQ(filledCells(), 4);
    for (int c : {9, 10, 16, 17}) {
        Slot& cell = *board.cells[c];
        ASSERT_NE(cell.item(), nullptr);
        ASSERT_TRUE(cell.card);
        EXPECT_EQ(cell.CardIndex, cell.card->cardindex);
        EXPECT_EQ(zm().DummyCards[c]->sprite, cell.card->image);
        // With raycasts off, the pointer passes through a start card instead of hitting it.
        EXPECT_FALSE(cell.item()->getComponent<engine::CanvasGroup>()->blocksRaycasts);
    }
    EXPECT_EQ(handCards(0).size(), 4u);
    // Against the computer a dealt card leaves the pile: 52 less 4 on the board and 4 in seat 0's
    // hand is 44. The computer's hand has not been dealt yet.
    EXPECT_EQ(zm().LocalDeckCard.size(), 52u - 4 - 4);
    EXPECT_EQ(zm().UIPlayer[1]->txtPlayerName->text, "AI");
    EXPECT_EQ(zm().UIPlayer[0]->txtPlayerName->text, "Player 1");
    EXPECT_TRUE(zm().UIPlayer[1]->Parent->activeSelf());
    EXPECT_FALSE(zm().UIPlayer[2]->Parent->activeSelf());
    EXPECT_EQ(zm().PlayerScores, (std::vector<int>{0, 0}));
    EXPECT_TRUE(zm().isTurnTimerRunning());
    EXPECT_TRUE(zm().acceptsPlacement());
    EXPECT_EQ(zm().CurrentPlayerUI->txtPlayerName->text, "Player 1");
    // The 52 card objects carry 52 distinct records.
    std::set<int> indices;
    // The set drops repeats, so equal sizes mean that no card index occurs twice in the pile.
    for (auto& c : zm().LocalDeckCard) indices.insert(c->cards->cardindex);
    EXPECT_EQ(indices.size(), zm().LocalDeckCard.size());
}

TEST_F(TurnCycle, TheComputerSeatIsNamedAfterItsLevel) {
    using Zandri::rules::Level;
    EXPECT_EQ(Zandri::ZandriManager::ComputerSeatName(Level::Normal), "AI");
    EXPECT_EQ(Zandri::ZandriManager::ComputerSeatName(Level::Easy), "AI (Easy)");
    EXPECT_EQ(Zandri::ZandriManager::ComputerSeatName(Level::Hard), "AI (Hard)");
    TitleScreen::AILevel = Level::Easy;
    // The level is static and has to be set before this call, because the seat name is written
    // during set-up. It goes back to Normal straight afterwards so that later tests in the process
    // do not inherit Easy.
    startMatch({.ai = true});
    TitleScreen::AILevel = Level::Normal;
    EXPECT_EQ(zm().UIPlayer[1]->txtPlayerName->text, "AI (Easy)");
    EXPECT_EQ(zm().UIPlayer[0]->txtPlayerName->text, "Player 1");
}

TEST_F(TurnCycle, TimerFillsStepwiseAndTicksAtNineSeconds) {
    startMatch({.ai = false, .players = 2});
    ASSERT_TRUE(tickSource);
    EXPECT_FLOAT_EQ(zm().currentTime, 30.0f);
    EXPECT_FLOAT_EQ(zm().NewProgress->fillAmount(), 1.0f);
    // Each step shows (30 - i) / 30 until the next one second later.
    for (int i = 1; i <= 20; ++i) {
        // The fill moves in whole steps: after step 20 currentTime is 10 and the fill is 10/30,
        // about 0.333.
        runSeconds(1.0f);
        EXPECT_FLOAT_EQ(zm().currentTime, 30.0f - i) << "step " << i;
        EXPECT_NEAR(zm().NewProgress->fillAmount(), (30.0f - i) / 30.0f, 1e-6f) << "step " << i;
    }
    // Ten seconds left is still silent, which pins the start of the tick to the next step.
    EXPECT_FALSE(tickSource->isPlaying());
    runSeconds(1.0f); // step 21: nine seconds remain
    EXPECT_FLOAT_EQ(zm().currentTime, 9.0f);
    EXPECT_TRUE(tickSource->isPlaying());
    EXPECT_TRUE(tickSource->loop);
    EXPECT_EQ(zm().CurrentTurn, 0);
    // 21 + 9 = 30 seconds, the whole turn. currentTime reads 30 again below because seat 1's timer
    // has already started.
    runSeconds(9.0f); // the turn runs out; the next turn change stops the tick
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_FALSE(tickSource->isPlaying());
    EXPECT_FLOAT_EQ(zm().currentTime, 30.0f);
}

// The parameter is the number of people in the match.
class SeatOrder : public TurnCycle, public ::testing::WithParamInterface<int> {};

TEST_P(SeatOrder, SeatsCycleInOrderOnTimeOuts) {
    const int players = GetParam();
    startMatch({.ai = false, .players = players});
    std::vector<int> seen{zm().CurrentTurn};
    // One time-out more than there are seats takes the order past the wrap: two players give 0, 1,
    // 0, 1 and three give 0, 1, 2, 0, 1.
    for (int k = 0; k < players + 1; ++k) {
        runSeconds(30.0f);
        seen.push_back(zm().CurrentTurn);
        // Only the current seat's hand is shown, with four fresh cards.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(hand(s).activeSelf(), s == zm().CurrentTurn);
        EXPECT_EQ(handCards(zm().CurrentTurn).size(), 4u);
        for (int s = 0; s < 4; ++s) {
            if (s != zm().CurrentTurn) {
                // Between people, a hand is emptied when its turn ends, not just hidden; against
                // the computer seat 0 keeps its cards.
                EXPECT_EQ(hand(s).childCount(), 0u);
            }
        }
    }
    std::vector<int> expected;
    for (int k = 0; k < players + 2; ++k) expected.push_back(k % players);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Players, SeatOrder, ::testing::Values(2, 3, 4));

TEST_F(TurnCycle, BannerNamesTheNewSeatAfterADelay) {
    startMatch({.ai = false, .players = 3});
    runSeconds(30.0f);
    EXPECT_EQ(zm().CurrentTurn, 1);
    // The banner is checked shortly after the change because it fades: it is visible at 0.3
    // seconds and gone by 2.3.
    runSeconds(0.3f);
    EXPECT_EQ(zm().txtPlayerTurn->text, "Player 2");
    EXPECT_GT(zm().txtPlayerTurn->alpha(), 0.5f);
    runSeconds(2.0f);
    EXPECT_FLOAT_EQ(zm().txtPlayerTurn->alpha(), 0.0f);
}

TEST_F(TurnCycle, MultiPlayerHandsAreDealtFromWhatThePileHolds) {
    startMatch({.ai = false, .players = 2});
    // Every card not on the board stays listed in the multi-player pile.
    EXPECT_EQ(zm().LocalDeckCard.size(), 48u);
    // Empties the current seat's hand by hand, so that the deal made by ChangeTurn can be looked
    // at separately.
    zm().Change_Cards();
    EXPECT_EQ(hand(0).childCount(), 0u);
    // A hand normally takes four cards, so a pile of three forces a short deal.
    zm().LocalDeckCard.resize(3);
    zm().ChangeTurn();
    ASSERT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(handCards(1).size(), 3u);
    EXPECT_EQ(zm().LocalDeckCard.size(), 3u); // dealt entries stay listed

    // With nothing left the seat gets nothing and waits out its timer.
    zm().Change_Cards();
    zm().LocalDeckCard.clear();
    zm().ChangeTurn();
    ASSERT_EQ(zm().CurrentTurn, 0);
    EXPECT_EQ(hand(0).childCount(), 0u);
    EXPECT_TRUE(zm().isTurnTimerRunning());
    // Half a second short of the 30 second turn; the further second below crosses the limit.
    runSeconds(29.5f);
    EXPECT_EQ(zm().CurrentTurn, 0);
    runSeconds(1.0f);
    EXPECT_EQ(zm().CurrentTurn, 1);
}

TEST_F(TurnCycle, AgainstTheComputerHandsPersistAndTheComputerShowsBacks) {
    startMatch({.ai = true});
    // These pointers are compared after the computer's turn to show that the very same card
    // objects stayed in the hand, not equal replacements.
    const auto kept = handCards(0);
    ASSERT_EQ(kept.size(), 4u);
    // A time-out keeps seat 0's unplayed cards.
    runSeconds(30.0f);
    ASSERT_EQ(zm().CurrentTurn, 1);
    EXPECT_FALSE(hand(0).activeSelf());
    ASSERT_EQ(handCards(1).size(), 4u);
    for (auto* c : handCards(1)) {
        // The computer's cards show their backs and are no raycast targets, so the person can
        // neither read nor grab them.
        auto* image = c->gameObject().getComponent<engine::Image>();
        EXPECT_EQ(image->sprite, zm().BackCard);
        EXPECT_FALSE(image->raycastTarget);
    }
    EXPECT_FALSE(zm().RewardAdButton->activeSelf());
    // Both hands are out now: 52 - 4 - 8 = 40.
    EXPECT_EQ(zm().LocalDeckCard.size(), 52u - 4 - 8);
    // The computer places after 3.3 s; its scoring ends with seat 0's turn.
    ASSERT_TRUE(runner.runUntil([&] { return zm().CurrentTurn == 0; }, 29.0f, kStep));
    // The wait above ends at 29 seconds, before the 30 second timer could pass the turn on, so the
    // change came from a placement. Four start cards plus that one make five.
    EXPECT_EQ(filledCells(), 5);
    EXPECT_EQ(zm().OnTableCard, 4); // computer placements do not count
    for (auto* c : kept) EXPECT_EQ(c->gameObject().parent(), &hand(0));
    EXPECT_EQ(handCards(0).size(), 4u);
    for (auto* c : handCards(0)) EXPECT_EQ(c->gameObject().getComponent<engine::Image>()->sprite, c->cards->image);
}

TEST_F(TurnCycle, FullBoardEndsTheMatchOnce) {
    startMatch({.ai = false, .players = 2});
    auto deck = fullDeck();
    // An index of -1 marks an empty cell, so the four start cards stay and the other 45 cells are
    // filled.
    for (int i = 0; i < 49; ++i)
        if (board.cells[i]->CardIndex == -1) board.lay(i, deck[i]);
    zm().ChangeTurn();
    EXPECT_EQ(countLog("Game Finish"), 1);
    EXPECT_FALSE(zm().isTurnTimerRunning());
    EXPECT_FALSE(zm().acceptsPlacement());
    EXPECT_TRUE(zm().GameCompletUI->activeSelf());
    const int seat = zm().CurrentTurn;
    // Longer than a full turn, so a timer left running would change the seat or log a second
    // finish.
    runSeconds(40.0f);
    EXPECT_EQ(zm().CurrentTurn, seat); // no turn opens any more
    EXPECT_EQ(countLog("Game Finish"), 1);
}

TEST_F(TurnCycle, HelpersWithoutCallersInTheMatchFlow) {
    startMatch({.ai = false, .players = 3});
    // Despite its name this call moves the turn on and returns the new seat, wrapping from 2 to 0
    // with three players.
    EXPECT_EQ(zm().GetCurrentTurn(), 1);
    EXPECT_EQ(zm().GetCurrentTurn(), 2);
    EXPECT_EQ(zm().GetCurrentTurn(), 0);
    auto& label = eng.createObject("Label", &board.cells[30]->gameObject());
    label.addComponent<engine::Text>();
    zm().SetupCards();
    // The text is looked for after a full frame, which leaves room for a removal that is deferred.
    runner.frame();
    EXPECT_EQ(label.getComponent<engine::Text>(), nullptr);
    zm().ShowText();
    EXPECT_EQ(board.cells[9]->item(), nullptr);
}

} // namespace
