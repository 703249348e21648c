// The computer's Normal search on plain boards.
#include <algorithm>

#include <gtest/gtest.h>

#include "game/rules/Computer.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

// Runs the Normal search on small boards laid by hand and checks the move, the candidate list and
// the random draws asked for. ScriptedRandom records each request, so a test can prove that a
// scoring move or an unplayable position draws nothing, and that the fallback draws card first,
// cell second. The last test covers the level names and asks each level for a move on a freshly
// dealt match. The helper here keeps the cards in the order given, which the expected hand indices
// rely on.
Hand handOf(std::initializer_list<Card> cards) {
    Hand h;
    for (Card c : cards) h.push(c);
    return h;
}

TEST(RulesNormal, PlaysTheBestScoreWhateverTheHandOrder) {
    // A 40 (sequence on 24) and a 60 (pure sequence on 2).
    const Board b = boardWith({{22, S(5)}, {23, H(6)}, {0, D(35)}, {1, D(2)}});
    const Card seven = C(7), three = D(3);
    for (const Hand& hand : {handOf({seven, S(9), three}), handOf({three, seven, S(9)})}) {
        ScriptedRandom random;
        Candidates sorted;
        const auto move = searchNormal(b, hand, true, random, &sorted);
        ASSERT_TRUE(move);
        // The card is compared rather than its index, since the three is last in one hand and
        // first in the other.
        EXPECT_EQ(hand[move->handIndex], three);
        EXPECT_EQ(move->cell, 2);
        EXPECT_TRUE(random.requests.empty()) << "no draw when something scores";
        ASSERT_GE(sorted.count, 2);
        EXPECT_TRUE(std::is_sorted(sorted.items.begin(), sorted.items.begin() + sorted.count,
                                   [](const Candidate& x, const Candidate& y) { return x.points > y.points; }));
        EXPECT_EQ(sorted.items[0].points, 60);
        // Without the list the same move comes out.
        ScriptedRandom again;
        // A caller that asks for no list must still get the same move, so the search may not
        // choose differently on that path.
        EXPECT_EQ(searchNormal(b, hand, true, again), move);
    }
}

TEST(RulesNormal, FallbackDrawsTheCardThenTheCell) {
    // The two cards share no run, so no hand card can complete a line and the search has to fall
    // back on drawing.
    const Board b = boardWith({{0, S(2)}, {48, H(9)}});
    const Hand hand = handOf({C(4), D(11), H(13)});
    ScriptedRandom random({2, 5});
    const auto move = searchNormal(b, hand, true, random);
    ASSERT_TRUE(move);
    ASSERT_EQ(random.requests.size(), 2u);
    EXPECT_EQ(random.requests[0], (std::pair<int, int>{0, 3}));
    // The upper bound is excluded: 49 cells less two taken leave 47 choices, numbered 0 to 46.
    // Answer 5 counts from cell 1, the first free one, and so lands on cell 6.
    EXPECT_EQ(random.requests[1], (std::pair<int, int>{0, 47}));
    EXPECT_EQ(move->handIndex, 2);
    EXPECT_EQ(move->cell, 6) << "the sixth empty cell (0 is taken)";
}

TEST(RulesNormal, UnrankedCellsAreTakenButCompleteNothing) {
    Board b;
    for (int cell = 0; cell < kCells; ++cell)
        if (cell != 5 && cell != 30) b.at(cell) = kUnrankedCard;
    // The sevens stand on either side of cell 24, which stays taken by an unranked card. Scoring
    // that cell directly still gives the trail, but the search must not offer it, and neither free
    // cell completes anything.
    b.at(23) = S(7);
    b.at(25) = H(7);
    EXPECT_FALSE(b.isEmpty(0));
    EXPECT_TRUE(b.isEmpty(5));
    EXPECT_EQ(placementPoints(b, 24, D(7), true), 100) << "a real trail still counts";
    EXPECT_EQ(placementPoints(b, 5, D(7), true), 0);
    // Answer 0 takes the only card and answer 1 the second free cell, 30.
    ScriptedRandom random({0, 1});
    const auto move = searchNormal(b, handOf({D(7)}), true, random);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->cell, 30) << "only the two free cells are drawn from";
    EXPECT_EQ(random.requests[1], (std::pair<int, int>{0, 2}));
}

TEST(RulesNormal, NothingToPlayDrawsNothing) {
    ScriptedRandom random;
    EXPECT_FALSE(searchNormal(boardWith({{0, S(2)}}), Hand{}, true, random));
    Board full;
    // The board's 49 cells take distinct cards from the deck of 52, so no cell is left free.
    for (int cell = 0; cell < kCells; ++cell) full.at(cell) = deckCard(cell);
    EXPECT_FALSE(searchNormal(full, handOf({C(4)}), true, random));
    EXPECT_TRUE(random.requests.empty());
}

TEST(RulesNormal, ComboDecidesBetweenTwoLinesAndOneTrail) {
    // The four of clubs on 24 makes a pair (10) and a colour (20): 60 with
    // combo, 30 without. The jack of hearts on 2 makes a sequence (40).
    const Board b = boardWith({{23, S(4)}, {25, H(9)}, {17, C(2)}, {31, C(11)}, {0, S(12)}, {1, D(13)}});
    // The order matters below: index 0 is the four of clubs, index 1 the jack of hearts.
    const Hand hand = handOf({C(4), H(11)});
    ScriptedRandom r1, r2;
    const auto withCombo = searchNormal(b, hand, true, r1);
    const auto without = searchNormal(b, hand, false, r2);
    ASSERT_TRUE(withCombo && without);
    EXPECT_EQ(*withCombo, (Move{0, 24}));
    EXPECT_EQ(*without, (Move{1, 2}));
}

TEST(RulesLevels, NamesAndDispatch) {
    EXPECT_EQ(levelName(Level::Hard), "Hard");
    EXPECT_EQ(parseLevel("easy"), Level::Easy);
    EXPECT_EQ(parseLevel("NORMAL"), Level::Normal);
    EXPECT_EQ(parseLevel("Hard"), Level::Hard);
    // A name must match as a whole, whatever its case; a longer word that merely starts with one
    // gives no level.
    EXPECT_FALSE(parseLevel("hardest"));
    EXPECT_FALSE(parseLevel(""));
    Rng rng(4);
    const MatchState m = MatchState::start({.seats = 2}, rng);
    const SeatView view = viewOf(m, 0);
    EXPECT_EQ(view.hand, m.hands[0]);
    const Pile unseen = unseenCards(view);
    // The seat sees eight cards, its hand and the board together, which leaves 44 unseen.
    EXPECT_EQ(unseen.size(), 52 - 4 - 4);
    for (const Card& c : unseen) {
        EXPECT_EQ(view.hand.find(c), -1);
        EXPECT_EQ(std::find(view.board.cells.begin(), view.board.cells.end(), c), view.board.cells.end());
    }
    // Each level gets a generator of its own from the same seed, so one level's draws cannot shift
    // another's. Only legality is checked here, not how good the move is.
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        Rng r(1);
        const auto move = chooseMove(view, level, r);
        ASSERT_TRUE(move);
        EXPECT_TRUE(view.board.isEmpty(move->cell));
        EXPECT_LT(move->handIndex, view.hand.size());
    }
}

} // namespace
} // namespace rulestest
