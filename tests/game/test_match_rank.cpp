// Ranking a line of three cards, the suit check and the rank names.
#include <gtest/gtest.h>

#include <tuple>

#include "support/match_board.h"

namespace {

using namespace matchtest;
using Zandri::UserSpecificarion;
using R = UserSpecificarion;

// The ace counts as 35 here, so no run with an ace in it is made of consecutive numbers:
// ace-two-three is 35, 2, 3 and ace-king-queen is 35, 13, 12. Both have to be recognised apart
// from plain steps of one.
constexpr CardType S = CardType::Spades, H = CardType::Heart, D = CardType::Diamond, C = CardType::Club;
constexpr int J = 11, Q = 12, K = 13, A = 35;

// One row of the table: the cards go into cells 0, 1 and 2 in the order given, and rank and points
// are what the line must hold after ranking.
struct RankCase {
    const char* name;
    int v0;
    CardType s0;
    int v1;
    CardType s1;
    int v2;
    CardType s2;
    R rank;
    int points;
};

class LineRank : public BareBoardTest {
protected:
    // Cells 0, 1, 2 form the top row's first run; cell 0's HorizonalRightLine.
    Zandri::SlotsGird& rowLine() { return board.cells[0]->HorizonalRightLine; }
};

TEST_F(LineRank, RankTableWithAceSequences) {
    // Several rows lay the cards out of order, such as Q, A, K, so a rank may not depend on which
    // cell holds which card. Others fix which rank wins: 9, 5, 9 all in spades holds a pair yet
    // counts as a colour with 20 points, not 10, and K, A, 2 does not wrap round into a sequence.
    const RankCase cases[] = {
        {"ace-two-three one suit", A, S, 2, S, 3, S, R::PureSequence, 60},
        {"ace-two-three mixed", 2, H, A, S, 3, D, R::Sequence, 40},
        {"ace-king-queen one suit", Q, C, A, C, K, C, R::PureSequence, 60},
        {"ace-king-queen mixed", K, S, Q, H, A, C, R::Sequence, 40},
        {"king-ace-two mixed is nothing", K, S, A, H, 2, D, R::HighCard, 0},
        {"king-ace-two one suit is a colour", 2, H, K, H, A, H, R::Color, 20},
        {"jack-queen-king mixed", J, S, K, D, Q, H, R::Sequence, 40},
        {"nine-ten-jack one suit", 10, D, J, D, 9, D, R::PureSequence, 60},
        {"trail of sevens", 7, S, 7, H, 7, C, R::Trail, 100},
        {"trail of aces", A, S, A, H, A, D, R::Trail, 100},
        {"two aces and a king", A, S, K, H, A, D, R::Pair, 10},
        {"pair low (9 5 5)", 5, S, 9, H, 5, D, R::Pair, 10},
        {"pair high (9 9 5) one suit is a colour", 9, S, 5, S, 9, S, R::Color, 20},
        {"colour", 2, C, 7, C, K, C, R::Color, 20},
        {"high card", 2, S, 7, H, K, D, R::HighCard, 0},
        {"gap is no sequence", 4, S, 6, H, 7, D, R::HighCard, 0},
        {"queen-king-two is nothing", Q, S, K, H, 2, D, R::HighCard, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.lay(0, card(c.v0, c.s0));
        board.lay(1, card(c.v1, c.s1));
        board.lay(2, card(c.v2, c.s2));
        // The same line is ranked once per row with no reset in between, so each call has to
        // replace the rank, score and card list of the row before.
        zm->CheckSpecification(rowLine());
        EXPECT_EQ(rowLine().CombinationType, c.rank);
        EXPECT_EQ(rowLine().CardScore, c.points);
        // A list that was appended to instead of rebuilt would hold six cards on the second row.
        // The check is fatal because the lines below index the list.
        ASSERT_EQ(rowLine().card.size(), 3u);
        if (c.rank != R::Trail) { // the trail check comes before the sort
            // The order is descending by raw value, so A, 2, 3 ends as 35, 3, 2 with the ace in
            // front. Equal neighbours are allowed because pairs are sorted too.
            EXPECT_GE(rowLine().card[0]->cardvalue, rowLine().card[1]->cardvalue);
            EXPECT_GE(rowLine().card[1]->cardvalue, rowLine().card[2]->cardvalue);
        }
    }
}

TEST_F(LineRank, IncompleteAndEmptyLinesAreHighCardAndClearTheScratchList) {
    board.lay(0, card(7, S));
    board.lay(1, card(7, H));
    board.lay(2, card(7, D));
    zm->CheckSpecification(rowLine());
    ASSERT_EQ(rowLine().CombinationType, R::Trail);

    // The line held a trail worth 100 a moment ago, so a rank, score or card list left over from
    // it would show up in the checks below.
    board.clear(1);
    zm->CheckSpecification(rowLine());
    EXPECT_EQ(rowLine().CombinationType, R::HighCard);
    EXPECT_EQ(rowLine().CardScore, 0);
    EXPECT_TRUE(rowLine().card.empty());

    // Cell 0 has no line to its left on the board's edge.
    auto& edge = board.cells[0]->HorizonalLeftLine;
    // Values other than the expected ones are planted first, which proves that ranking an absent
    // line overwrites the result and does not merely leave a default in place.
    edge.CombinationType = R::Pair;
    edge.CardScore = 10;
    zm->CheckSpecification(edge);
    EXPECT_EQ(edge.CombinationType, R::HighCard);
    EXPECT_EQ(edge.CardScore, 0);

    // A malformed line of two cells is incomplete, not a crash.
    Zandri::SlotsGird shortLine;
    // Both cells still hold a seven, of spades and of diamonds. Two equal cards must not be ranked
    // as a pair when the line itself is short.
    shortLine.slots = {board.cells[0], board.cells[2]};
    zm->CheckSpecification(shortLine);
    EXPECT_EQ(shortLine.CombinationType, R::HighCard);
}

// The fourth row has three clubs followed by a spade and still counts, so cards past the third are
// ignored. Fewer than three cards, or none, give false even when the suits agree.
TEST_F(LineRank, CheckForColorLooksAtTheFirstThreeCards) {
    struct ColorCase {
        std::vector<CardsPtr> cards;
        bool expected;
    };
    const ColorCase cases[] = {
        {{card(2, H), card(9, H), card(K, H)}, true},
        {{card(2, H), card(9, H), card(K, S)}, false},
        {{card(2, D), card(9, H), card(K, H)}, false},
        {{card(2, C), card(9, C), card(K, C), card(4, S)}, true},
        {{card(2, C), card(9, C)}, false},
        {{}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zm->CheckForColor(cases[i].cards), cases[i].expected);
    }
}

TEST(RankNames, PopUpShowsTheMemberName) {
    EXPECT_EQ(Zandri::ToString(R::Trail), "Trail");
    EXPECT_EQ(Zandri::ToString(R::PureSequence), "PureSequence");
    EXPECT_EQ(Zandri::ToString(R::Sequence), "Sequence");
    EXPECT_EQ(Zandri::ToString(R::Color), "Color");
    EXPECT_EQ(Zandri::ToString(R::Pair), "Pair");
    EXPECT_EQ(Zandri::ToString(R::HighCard), "HighCard");
    // A value that matches no enumerator is printed as its number instead of failing.
    EXPECT_EQ(Zandri::ToString(static_cast<R>(9)), "9");
}

} // namespace
