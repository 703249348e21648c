// Ranking of one three-card hand: every hand of the deck, and the totals the
// tie-breaks depend on.
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "teenpatti_fixture.h"

namespace teenpatti_test {
namespace {

TEST_F(TableTest, EveryHandOfTheDeckFallsInItsKnownCategoryWhateverTheDealOrder) {
    table.SetDeck();
    ASSERT_EQ(table.Deck.size(), 52u);
    std::map<UserSpecificarion, int> counts;
    int hands = 0;
    // i < j < k picks each set of three cards once: 52 * 51 * 50 / 6 = 22100 hands.
    for (std::size_t i = 0; i < 52; ++i)
        for (std::size_t j = i + 1; j < 52; ++j)
            for (std::size_t k = j + 1; k < 52; ++k) {
                std::array<TeenPatti::CardsPtr, 3> dealt{table.Deck[i], table.Deck[j], table.Deck[k]};
                TeenPatti::Player first;
                first.Cards.assign(dealt.begin(), dealt.end());
                table.CheckSpecification(first);
                ++counts[first.MySpec];
                ++hands;
                // A trail keeps the dealt order, and with three equal values there is nothing to
                // sort. Other hands must come out highest first, equal neighbours allowed.
                if (first.MySpec != UserSpecificarion::Trail) {
                    ASSERT_TRUE(
                        std::is_sorted(first.Cards.begin(), first.Cards.end(),
                                       [](const auto& a, const auto& b) { return a->cardvalue > b->cardvalue; }))
                        << values(first);
                }
                // Rank and total do not depend on the order the cards came in.
                std::sort(dealt.begin(), dealt.end());
                // The sort, by address, puts the lowest permutation first, and the loop steps
                // through the five after it. Each gets a new player, because evaluation reorders
                // the hand it is given.
                while (std::next_permutation(dealt.begin(), dealt.end())) {
                    TeenPatti::Player other;
                    other.Cards.assign(dealt.begin(), dealt.end());
                    table.CheckSpecification(other);
                    ASSERT_EQ(other.MySpec, first.MySpec) << values(first);
                    ASSERT_EQ(other.CardTotal, first.CardTotal) << values(first);
                }
            }
    EXPECT_EQ(hands, 22100);
    // 13 values, with 4 ways to leave out one suit.
    EXPECT_EQ(counts[UserSpecificarion::Trail], 52);
    // 12 runs, from A-K-Q down to 4-3-2 plus A-3-2, in 4 suits.
    EXPECT_EQ(counts[UserSpecificarion::PureSequence], 48);
    // The same 12 runs in mixed suits: 4 * 4 * 4 - 4 = 60 ways each.
    EXPECT_EQ(counts[UserSpecificarion::Sequence], 720);
    // 286 sets of three different values, less the 12 runs, in 4 suits: 274 * 4.
    EXPECT_EQ(counts[UserSpecificarion::Color], 1096);
    // 13 values, 6 pairs of suits and 48 odd cards: 13 * 6 * 48.
    EXPECT_EQ(counts[UserSpecificarion::Pair], 3744);
    // The 274 sets that are no run, in 60 mixed suitings each: 274 * 60.
    EXPECT_EQ(counts[UserSpecificarion::HighCard], 16440);
}

struct RankCase {
    const char* dealt;
    UserSpecificarion rank;
    int total;
    const char* evaluatedValues; // after evaluation, card 0 first
    int colorTotal;              // written for sequences only
};

TEST_F(TableTest, RankTotalsAndEvaluatedOrder) {
    // The suit numbers are 1 for spades, 2 for hearts, 3 for diamonds and 4 for clubs. The ace's
    // value of 35 ranks the runs by sum alone: A-K-Q gives 60, A-3-2 gives 40 and K-Q-J gives 36.
    // In one suit, A-K-Q of clubs is 60 + 4 = 64. A mixed sequence leaves the suit out of its
    // total and puts it in ColorTotal instead: A-K-Q with the ace of spades has 60 and 1.
    const RankCase cases[] = {
        // The ace sits on top of K-Q and of 3-2 only.
        {"QD KH AS", UserSpecificarion::Sequence, 60, "35 13 12", 1},
        {"2H 3C AD", UserSpecificarion::Sequence, 40, "35 3 2", 3},
        {"KH QS JD", UserSpecificarion::Sequence, 36, "13 12 11", 2},
        {"4S 3H 2D", UserSpecificarion::Sequence, 9, "4 3 2", 1},
        {"KS AH 2D", UserSpecificarion::HighCard, 50, "35 13 2", 0},
        {"AS 2H 4D", UserSpecificarion::HighCard, 41, "35 4 2", 0},
        // One suit adds the suit number of the highest card.
        {"AC KC QC", UserSpecificarion::PureSequence, 64, "35 13 12", 0},
        {"3S 2S AS", UserSpecificarion::PureSequence, 41, "35 3 2", 0},
        {"KS QS JS", UserSpecificarion::PureSequence, 37, "13 12 11", 0},
        {"QC JC TC", UserSpecificarion::PureSequence, 37, "12 11 10", 0},
        {"2D 9D 4D", UserSpecificarion::Color, 18, "9 4 2", 0},
        {"AH 7H 2H", UserSpecificarion::Color, 46, "35 7 2", 0},
        // A pair counts twice the paired value; the odd card does not count.
        {"AS KD AH", UserSpecificarion::Pair, 70, "35 35 13", 0},
        {"KS AH KD", UserSpecificarion::Pair, 26, "35 13 13", 0},
        {"2S 2H 3D", UserSpecificarion::Pair, 4, "3 2 2", 0},
        // A trail is three times its value and keeps the dealt order.
        {"AS AH AD", UserSpecificarion::Trail, 105, "35 35 35", 0},
        {"7D 7S 7C", UserSpecificarion::Trail, 21, "7 7 7", 0},
        {"QS 9H 5D", UserSpecificarion::HighCard, 26, "12 9 5", 0},
    };
    for (const RankCase& c : cases) {
        TeenPatti::Player p;
        p.Cards = hand(c.dealt);
        // All values of a trail are equal, so only the card itself can show that the order was
        // kept.
        const auto dealtFirst = p.Cards.front();
        table.CheckSpecification(p);
        SCOPED_TRACE(c.dealt);
        EXPECT_EQ(p.MySpec, c.rank);
        EXPECT_EQ(p.CardTotal, c.total);
        EXPECT_EQ(values(p), c.evaluatedValues);
        EXPECT_EQ(p.ColorTotal, c.colorTotal);
        if (c.rank == UserSpecificarion::Trail) {
            EXPECT_EQ(p.Cards.front(), dealtFirst);
        }
    }
}

TEST_F(TableTest, HandsThatAreNotThreeCardsAreRefused) {
    for (const char* dealt : {"", "AS KS", "AS KS QS JS"}) {
        TeenPatti::Player p;
        p.Cards = hand(dealt);
        EXPECT_THROW(table.CheckSpecification(p), std::invalid_argument) << dealt;
        // 0 is the rank of a hand never evaluated: the refusal comes before a rank is written.
        EXPECT_EQ(static_cast<int>(p.MySpec), 0);
    }
    TeenPatti::Player holed;
    holed.Cards = {card("AS"), nullptr, card("QS")};
    EXPECT_THROW(table.CheckSpecification(holed), std::invalid_argument);
    // The colour check refuses fewer than three cards but, unlike the evaluation, accepts more.
    EXPECT_THROW((void)table.CheckForColor(hand("AS KS")), std::invalid_argument);
    // Only the first three cards decide the colour.
    EXPECT_TRUE(table.CheckForColor(hand("AS KS QS JH")));
    EXPECT_FALSE(table.CheckForColor(hand("AS KS QH")));
}

TEST(TeenPattiRankNames, ShownAsSpelledAndUnevaluatedAsItsNumber) {
    EXPECT_EQ(TeenPatti::ToString(UserSpecificarion::PureSequence), "PureSequence");
    EXPECT_EQ(TeenPatti::ToString(UserSpecificarion::Color), "Color");
    EXPECT_EQ(TeenPatti::ToString(UserSpecificarion::HighCard), "HighCard");
    // No rank has the value 0, so there is no name to show.
    EXPECT_EQ(TeenPatti::ToString(TeenPatti::Player{}.MySpec), "0");
}

} // namespace
} // namespace teenpatti_test
