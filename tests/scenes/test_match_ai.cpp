// The computer opponent: trial scores, the candidate order, the best-trial
// choice, the random fallback and an empty hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/rules/Computer.h"
#include "match_unit_fixture.h"

namespace {

using namespace matchtest;
using Zandri::SlotPosPoint;
using Zandri::UserSpecificarion;

constexpr CardType S = CardType::Spades, H = CardType::Heart, D = CardType::Diamond, C = CardType::Club;

using TrialScore = BareBoardTest;

TEST_F(TrialScore, ComboRuleMatchesRealScoring) {
    struct Case {
        const char* name;
        bool pairAndColour; // else a trail only
        bool combo;
        int expected;
    };
    const Case cases[] = {
        {"pair and colour, combo", true, true, 60},
        {"pair and colour, plain", true, false, 30},
        {"trail, combo", false, true, 100},
        {"trail, plain", false, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 49; ++i) board.clear(i);
        TitleScreen::ISComboModeOn = c.combo;
        if (c.pairAndColour) {
            board.lay(23, card(9, S));
            board.lay(25, card(2, H));
            board.lay(17, card(3, D));
            board.lay(31, card(13, D));
        } else {
            board.lay(22, card(4, S));
            board.lay(23, card(4, H));
        }
        board.lay(24, c.pairAndColour ? card(9, D) : card(4, C));
        EXPECT_EQ(zm->CalculateScoreForAI(board.cells, 24), c.expected);
    }
    EXPECT_THROW(zm->CalculateScoreForAI(board.cells, 49), std::out_of_range);
}

TEST_F(TrialScore, CompleteButRanklessLinesScoreNothing) {
    board.lay(23, card(2, S));
    board.lay(25, card(7, H));
    board.lay(24, card(13, D));
    EXPECT_EQ(zm->CalculateScoreForAI(board.cells, 24), 0);
    EXPECT_EQ(board.cells[24]->HorizonalLine.card.size(), 3u); // complete, evaluated
}

TEST_F(TrialScore, ResetSlotClearsPointsOnlyAndCandidatesSortHighestFirst) {
    board.lay(22, card(4, S));
    board.lay(23, card(4, H));
    board.lay(24, card(4, C));
    zm->CalculateScoreForAI(board.cells, 24);
    zm->ResetSlot(*board.cells[24]);
    for (const auto* line : board.cells[24]->lines()) EXPECT_EQ(line->CardScore, 0);
    EXPECT_EQ(board.cells[24]->HorizonalLeftLine.CombinationType, UserSpecificarion::Trail);

    EXPECT_LT(Zandri::ZandriManager::CompareCandidates({0, 60, 0}, {1, 40, 0}), 0);
    EXPECT_GT(Zandri::ZandriManager::CompareCandidates({0, 40, 0}, {1, 60, 0}), 0);
    EXPECT_EQ(Zandri::ZandriManager::CompareCandidates({0, 40, 0}, {1, 40, 1}), 0);
}

class ComputerTurn : public MatchFixture {
protected:
    // Gives the computer exactly these cards (card objects of the pile with
    // new records), on an otherwise controlled board with an empty pile.
    std::vector<DraggingCard*> giveComputer(std::vector<CardsPtr> records) {
        drainPile();
        std::vector<DraggingCard*> given;
        for (auto& record : records) {
            engine::SceneObject* object = zm().DragParent->child(0);
            auto* dc = object->getComponent<DraggingCard>();
            dc->cards = record;
            object->setParent(&hand(1), true);
            given.push_back(dc);
        }
        return given;
    }
    // A combo match against the computer with two open lines: cells 0 and 1
    // (five of spades, six of hearts) and 40 and 41 (nine and ten of clubs).
    // The computer holds the seven of diamonds, a sequence (40) on cell 2,
    // and the jack of clubs, a pure sequence (60) on cell 39.
    std::vector<DraggingCard*> twoOpenLines() {
        startMatch({.ai = true, .combo = true});
        clearBoard();
        board.lay(0, card(5, S));
        board.lay(1, card(6, H));
        board.lay(40, card(9, C));
        board.lay(41, card(10, C));
        return giveComputer({card(7, D, 700), card(11, C, 701)});
    }
};

TEST_F(ComputerTurn, PlaysTheBestTrialWhateverTheHandOrder) {
    auto given = twoOpenLines();
    zm().ChangeTurn(); // seat 0 -> the computer; the search runs now
    ASSERT_EQ(zm().CurrentTurn, 1);
    ASSERT_FALSE(zm().EmptySlotsWisePoint.empty());
    const SlotPosPoint best = zm().EmptySlotsWisePoint.front();
    EXPECT_EQ(best.Score, 60);
    EXPECT_EQ(best.Pos, 39);
    EXPECT_EQ(best.AICard, 1);
    EXPECT_TRUE(std::is_sorted(zm().EmptySlotsWisePoint.begin(), zm().EmptySlotsWisePoint.end(),
                               [](auto& a, auto& b) { return a.Score > b.Score; }));
    EXPECT_TRUE(std::any_of(zm().EmptySlotsWisePoint.begin(), zm().EmptySlotsWisePoint.end(),
                            [](auto& p) { return p.Pos == 2 && p.Score == 40 && p.AICard == 0; }));
    // The trials left every cell as it was.
    EXPECT_EQ(filledCells(), 4);
    auto* image = given[1]->gameObject().getComponent<engine::Image>();
    EXPECT_EQ(image->sprite, zm().BackCard);

    runner.runFor(2.3f, 0.05f); // the card is on its way, face up
    EXPECT_EQ(given[1]->gameObject().parent(), zm().BoardParent.get());
    EXPECT_EQ(image->sprite, given[1]->cards->image);
    runner.runFor(1.2f, 0.05f);
    EXPECT_EQ(given[1]->gameObject().parent(), &board.cells[39]->gameObject());
    EXPECT_EQ(board.cells[39]->CardIndex, 701);
    EXPECT_EQ(given[0]->gameObject().parent(), &hand(1));
    ASSERT_TRUE(runner.runUntil([&] { return zm().CurrentTurn == 0; }, 10.0f, 0.05f));
    EXPECT_EQ(zm().UIPlayer[1]->Score, 60);
    EXPECT_EQ(zm().OnTableCard, 4);
}

// The other levels think on a copy of the position away from the main thread
// and play on the same timing; Hard plays what the rules core chooses there.
TEST_F(ComputerTurn, HardPlaysTheCoreChoiceOnTheUsualTiming) {
    auto given = twoOpenLines();
    Zandri::rules::SeatView view;
    for (int i = 0; i < 49; ++i)
        if (board.cells[i]->CardIndex != -1)
            view.board.at(i) = Zandri::rules::makeCard(
                board.cells[i]->card->cardvalue, static_cast<Zandri::rules::Suit>(board.cells[i]->card->cardtype));
    view.hand.push(Zandri::rules::makeCard(7, Zandri::rules::Suit::Diamond));
    view.hand.push(Zandri::rules::makeCard(11, Zandri::rules::Suit::Club));
    view.rules.seats = 2;
    view.seat = 1;
    Zandri::rules::Rng unused(1);
    const auto expected = Zandri::rules::chooseHard(view, unused);
    ASSERT_TRUE(expected);

    TitleScreen::AILevel = Zandri::rules::Level::Hard;
    zm().ChangeTurn();
    TitleScreen::AILevel = Zandri::rules::Level::Normal;
    ASSERT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(filledCells(), 4);
    runner.runFor(3.2f, 0.05f);
    EXPECT_EQ(filledCells(), 4) << "placed only after 3.3 s";
    runner.runFor(0.3f, 0.05f);
    EXPECT_EQ(filledCells(), 5);
    EXPECT_EQ(board.cells[expected->cell]->CardIndex, 700 + expected->handIndex);
    EXPECT_EQ(given[static_cast<std::size_t>(expected->handIndex)]->gameObject().parent(),
              &board.cells[expected->cell]->gameObject());
}

TEST_F(ComputerTurn, RandomFallbackPlaysOnAnEmptyCell) {
    startMatch({.ai = true});
    clearBoard();
    // Every cell but two counts as filled without a card record, so no trial
    // completes a line.
    for (int i = 0; i < 49; ++i)
        if (i != 5 && i != 30) board.cells[i]->CardIndex = 1000 + i;
    auto given = giveComputer({card(7, D, 700), card(7, H, 701)});
    zm().ChangeTurn();
    EXPECT_TRUE(zm().EmptySlotsWisePoint.empty());
    runner.runFor(3.5f, 0.05f);
    const bool on5 = board.cells[5]->CardIndex != -1, on30 = board.cells[30]->CardIndex != -1;
    EXPECT_NE(on5, on30); // exactly one of the two empty cells
    const int placed = on5 ? board.cells[5]->CardIndex : board.cells[30]->CardIndex;
    EXPECT_TRUE(placed == 700 || placed == 701);
}

TEST_F(ComputerTurn, EmptyHandMakesNoMoveAndPassesOnTimeOut) {
    startMatch({.ai = true});
    giveComputer({});
    const int before = filledCells();
    zm().ChangeTurn();
    ASSERT_EQ(zm().CurrentTurn, 1);
    runner.runFor(10.0f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(filledCells(), before);
    runner.runFor(20.5f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 0);
}

} // namespace
