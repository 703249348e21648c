// Dragging hand cards onto cells: accepted drops, refused drops, time-outs.
#include <gtest/gtest.h>

#include "match_unit_fixture.h"

namespace {

using namespace matchtest;

class Placement : public MatchFixture {
protected:
    engine::PointerEventData at(float x, float y) {
        engine::PointerEventData d;
        d.position = engine::Vec2(x, y);
        return d;
    }
    // Begin, one move, optional drop on a cell, end.
    void dragTo(DraggingCard& card, Slot* cell, float x = 400, float y = 500) {
        auto d = at(x, y);
        card.onBeginDrag(d);
        card.onDrag(d);
        if (cell) cell->onDrop(d);
        card.onEndDrag(d);
    }
    // Lays two cards of the same value as `card` on cells a and b, so that a
    // drop completing a, b and the target is a trail: its scoring run takes
    // seconds, during which the next turn has not opened.
    void rigTrail(const DraggingCard& card, int a, int b) {
        // The name is qualified because the parameter card hides the function. The index 900 plus
        // the cell number keeps the two laid cards distinct, for example 938 and 939 for cells 38
        // and 39.
        board.lay(a, matchtest::card(card.cards->cardvalue, CardType::Spades, 900 + a));
        board.lay(b, matchtest::card(card.cards->cardvalue, CardType::Heart, 900 + b));
    }
    bool blocks(DraggingCard& card) { return card.gameObject().getComponent<engine::CanvasGroup>()->blocksRaycasts; }
};

TEST_F(Placement, DropOnAnEmptyCellRecordsTheCardAndStartsScoring) {
    startMatch({.ai = true});
    DraggingCard& card = *handCards(0)[0];
    Slot& cell = *board.cells[40];
    rigTrail(card, 38, 39);
    // The position differs from the default of dragTo, so the checks below can recognise the
    // release point.
    dragTo(card, &cell, 321, 654);
    EXPECT_EQ(card.gameObject().parent(), &cell.gameObject());
    EXPECT_EQ(cell.item(), &card.gameObject());
    // The card stays where it was released.
    EXPECT_FLOAT_EQ(card.gameObject().position().x, 321);
    EXPECT_FLOAT_EQ(card.gameObject().position().y, 654);
    EXPECT_EQ(cell.CardIndex, card.cards->cardindex);
    EXPECT_EQ(cell.card, card.cards);
    // The 4 start cards plus the dropped one; the two cards laid by rigTrail are not counted.
    EXPECT_EQ(zm().OnTableCard, 5);
    EXPECT_FALSE(zm().isTurnTimerRunning());
    EXPECT_FALSE(blocks(card)); // can never be picked up again
    EXPECT_EQ(DraggingCard::itemBeingDragged.get(), nullptr);
    EXPECT_EQ(handCards(0).size(), 3u);
    runner.runFor(1.0f, 0.05f);
    EXPECT_EQ(zm().txtScoreAnimation->text, "Trail +100");
    // After 3 seconds in all, the scoring run is over, the turn has passed on and the points are
    // booked.
    runner.runFor(2.0f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(zm().UIPlayer[0]->Score, 100);
}

TEST_F(Placement, RefusedDropsLeaveEverythingUnchanged) {
    startMatch({.ai = true});
    struct Case {
        const char* name;
        int cell; // -1: released outside any cell
    };
    const Case cases[] = {{"occupied start cell", 9}, {"no cell", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same card can be fetched again for the second case, because a refused drop leaves it
        // first in the hand.
        DraggingCard& card = *handCards(0)[0];
        const engine::Vec3 start = card.gameObject().position();
        dragTo(card, c.cell >= 0 ? board.cells[c.cell].get() : nullptr);
        EXPECT_EQ(card.gameObject().parent(), &hand(0));
        EXPECT_EQ(card.gameObject().position(), start);
        EXPECT_TRUE(blocks(card));
        EXPECT_EQ(zm().OnTableCard, 4);
        EXPECT_EQ(filledCells(), 4);
        EXPECT_TRUE(zm().isTurnTimerRunning());
    }
}

TEST_F(Placement, SecondDropBeforeTheNextTurnIsRefused) {
    startMatch({.ai = true});
    // The hand is copied before the first drop, so the indices do not shift when a card leaves it.
    auto cards = handCards(0);
    rigTrail(*cards[0], 46, 47);
    dragTo(*cards[0], board.cells[48].get());
    ASSERT_EQ(zm().OnTableCard, 5);
    ASSERT_FALSE(zm().acceptsPlacement());
    // The scoring run is still on: another card is refused.
    const engine::Vec3 start = cards[1]->gameObject().position();
    // Cell 0 is empty, so only the closed turn can be the reason for the refusal.
    dragTo(*cards[1], board.cells[0].get());
    EXPECT_EQ(cards[1]->gameObject().parent(), &hand(0));
    EXPECT_EQ(cards[1]->gameObject().position(), start);
    EXPECT_EQ(board.cells[0]->CardIndex, -1);
    EXPECT_EQ(zm().OnTableCard, 5);
    runner.runFor(3.0f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 1); // exactly one turn change
    EXPECT_TRUE(zm().acceptsPlacement());
}

TEST_F(Placement, TimeOutDuringADragDropsNothing) {
    startMatch({.ai = true});
    DraggingCard& card = *handCards(0)[0];
    auto d = at(300, 300);
    card.onBeginDrag(d);
    card.onDrag(d);
    ASSERT_EQ(DraggingCard::itemBeingDragged.get(), &card.gameObject());
    // Runs the whole turn out while the card is still held. No end of drag has been sent, so the
    // time-out itself must let go of the card.
    runner.runFor(30.0f, 0.05f);
    ASSERT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(DraggingCard::itemBeingDragged.get(), nullptr);
    EXPECT_TRUE(blocks(card));
    EXPECT_EQ(card.gameObject().localPosition(), engine::Vec3(1000, 1000, 0));
    // The drop and the end of the drag arrive after the time-out, as they would when the player
    // releases late; neither may place or move the card.
    board.cells[47]->onDrop(d);
    card.onEndDrag(d);
    EXPECT_EQ(board.cells[47]->CardIndex, -1);
    EXPECT_EQ(card.gameObject().parent(), &hand(0));
    EXPECT_EQ(zm().OnTableCard, 4);
}

TEST_F(Placement, MultiPlayerTimeOutDuringADragReturnsAllCardsToThePile) {
    startMatch({.ai = false, .players = 2});
    DraggingCard& card = *handCards(0)[0];
    auto d = at(300, 300);
    card.onBeginDrag(d);
    runner.runFor(30.0f, 0.05f);
    ASSERT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(hand(0).childCount(), 0u);
    board.cells[47]->onDrop(d);
    card.onEndDrag(d);
    EXPECT_EQ(board.cells[47]->CardIndex, -1);
    EXPECT_NE(card.gameObject().parent(), &board.cells[47]->gameObject());
    // 52 cards less the 4 on the board make 48, so the card held at the time-out is back in the
    // pile with the rest of its hand.
    EXPECT_EQ(zm().LocalDeckCard.size(), 48u);
}

TEST_F(Placement, MultiPlayerPlacementReturnsTheOtherHandCardsToThePile) {
    startMatch({.ai = false, .players = 2});
    auto cards = handCards(0);
    rigTrail(*cards[0], 46, 47);
    dragTo(*cards[0], board.cells[48].get());
    EXPECT_EQ(hand(0).childCount(), 0u);
    // 52 less the 4 start cards and the placed one make 47; the two rigged cards do not come from
    // this pile.
    EXPECT_EQ(zm().LocalDeckCard.size(), 47u);
    // Starts at 1 because card 0 is the one placed. The others must be hidden and reset under
    // DragParent at once, while the scoring run is still on.
    for (std::size_t k = 1; k < cards.size(); ++k) {
        EXPECT_EQ(cards[k]->gameObject().parent(), zm().DragParent.get());
        EXPECT_FALSE(cards[k]->gameObject().activeSelf());
        EXPECT_EQ(cards[k]->gameObject().localPosition(), engine::Vec3(0, 0, 0));
    }
    EXPECT_EQ(board.cells[48]->item(), &cards[0]->gameObject());
    runner.runFor(3.0f, 0.05f);
    EXPECT_EQ(zm().CurrentTurn, 1);
    EXPECT_EQ(handCards(1).size(), 4u);
}

} // namespace
