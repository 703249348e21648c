// Ranks of three cards, their points, and the count of every rank over all
// 22,100 three-card hands of the deck.
#include <array>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/rules/Rank.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

struct RankCase {
    const char* name;
    Card a, b, c;
    Rank expected;
};

// The ace has value 35 but joins runs at both ends: 35-2-3 and 12-13-35 count, while 13-35-2 does
// not wrap round and falls back to colour or high card. An empty card outweighs a pair, so two
// twos beside it still rank as high card.
TEST(RulesRank, TableWithAceSequences) {
    const RankCase cases[] = {
        {"trail", S(7), H(7), D(7), Rank::Trail},
        {"trail of aces", S(35), H(35), C(35), Rank::Trail},
        {"ace-two-three one suit", H(3), H(35), H(2), Rank::PureSequence},
        {"ace-king-queen one suit", S(12), S(35), S(13), Rank::PureSequence},
        {"ace-two-three mixed", H(35), S(2), D(3), Rank::Sequence},
        {"ace-king-queen mixed", C(13), H(12), S(35), Rank::Sequence},
        {"queen-king-ace mixed", H(12), D(13), C(35), Rank::Sequence},
        {"jack-queen-king mixed", S(11), H(12), D(13), Rank::Sequence},
        {"nine-ten-jack one suit", D(10), D(9), D(11), Rank::PureSequence},
        {"king-ace-two one suit is a colour", C(13), C(35), C(2), Rank::Color},
        {"king-ace-two mixed is nothing", C(13), H(35), S(2), Rank::HighCard},
        {"two-three-four reversed order", S(4), H(2), D(3), Rank::Sequence},
        {"colour", H(2), H(9), H(13), Rank::Color},
        {"two aces and a king", S(35), H(35), D(13), Rank::Pair},
        {"pair low", S(2), H(2), D(9), Rank::Pair},
        {"pair with higher single", S(5), H(13), D(5), Rank::Pair},
        {"high card", S(2), H(7), D(13), Rank::HighCard},
        {"missing card", S(2), Card{}, D(2), Rank::HighCard},
    };
    for (const RankCase& c : cases) {
        EXPECT_EQ(rankOf(c.a, c.b, c.c), c.expected) << c.name;
        // Any order of the three cards gives the same rank.
        EXPECT_EQ(rankOf(c.c, c.a, c.b), c.expected) << c.name;
        // With the two calls above, this puts each card once in each argument position, so a rank
        // that depended on the place of the ace or the odd card would show.
        EXPECT_EQ(rankOf(c.b, c.c, c.a), c.expected) << c.name;
    }
}

TEST(RulesRank, PointsAndNames) {
    const std::pair<Rank, int> points[] = {{Rank::Trail, 100}, {Rank::PureSequence, 60}, {Rank::Sequence, 40},
                                           {Rank::Color, 20},  {Rank::Pair, 10},         {Rank::HighCard, 0}};
    for (const auto& [rank, p] : points) EXPECT_EQ(pointsOf(rank), p);
    EXPECT_EQ(rankName(Rank::PureSequence), "PureSequence");
    EXPECT_EQ(rankName(Rank::Color), "Color");
    // The numeric values are pinned as well as the points, with the strongest rank at 6 and the
    // weakest at 1.
    EXPECT_EQ(static_cast<int>(Rank::Trail), 6);
    EXPECT_EQ(static_cast<int>(Rank::HighCard), 1);
    // Checked while compiling, so rankOf and makeCard must stay usable in constant expressions or
    // this test no longer builds.
    static_assert(rankOf(makeCard(35, Suit::Club), makeCard(2, Suit::Club), makeCard(3, Suit::Club)) ==
                  Rank::PureSequence);
}

TEST(RulesRank, CountsOverAllThreeCardHands) {
    const auto deck = fullDeck();
    std::map<Rank, int> counts;
    int hands = 0;
    // Rising indexes i < j < k visit each hand once, whatever its order: 52 * 51 * 50 / 6 =
    // 22,100.
    for (int i = 0; i < kDeckSize; ++i)
        for (int j = i + 1; j < kDeckSize; ++j)
            for (int k = j + 1; k < kDeckSize; ++k) {
                ++counts[rankOf(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)],
                                deck[static_cast<std::size_t>(k)])];
                ++hands;
            }
    EXPECT_EQ(hands, 22100);
    EXPECT_EQ(counts[Rank::Trail], 52);
    // Twelve runs exist, from ace-two-three to queen-king-ace, in four suits: 48. Mixed suits give
    // 12 * (64 - 4) = 720. A wrapping king-ace-two would add a thirteenth run and break both
    // counts.
    EXPECT_EQ(counts[Rank::PureSequence], 48);
    EXPECT_EQ(counts[Rank::Sequence], 720);
    // Each suit has 286 three-card hands, so 4 * 286 = 1144, less the 48 pure sequences that rank
    // higher.
    EXPECT_EQ(counts[Rank::Color], 1096);
    EXPECT_EQ(counts[Rank::Pair], 3744);
    EXPECT_EQ(counts[Rank::HighCard], 16440);
}

TEST(RulesCard, DeckNumberingAndChecks) {
    const auto deck = fullDeck();
    for (int i = 0; i < kDeckSize; ++i) {
        const Card& c = deck[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.index, i);
        // Rebuilding a card from value and suit must also give back its index, since equality is
        // checked on the whole card.
        EXPECT_EQ(makeCard(c.value, c.suit), c);
    }
    EXPECT_EQ(deck[0], (Card{2, Suit::Spades, 0}));
    // Each suit fills 13 consecutive numbers with the ace last, so the aces here are 12 and 3 * 13
    // + 12 = 51.
    EXPECT_EQ(deck[12], (Card{35, Suit::Spades, 12}));
    EXPECT_EQ(deck[51], (Card{35, Suit::Club, 51}));
    EXPECT_THROW(deckCard(52), std::out_of_range);
    EXPECT_THROW(deckCard(-1), std::out_of_range);
    // Values run from 2 to 13 and then jump to 35, so 14 is refused although it lies between valid
    // values.
    EXPECT_THROW(makeCard(14, Suit::Heart), std::invalid_argument);
    EXPECT_THROW(makeCard(1, Suit::Heart), std::invalid_argument);
    EXPECT_THROW(makeCard(5, Suit{0}), std::invalid_argument);
    EXPECT_TRUE(Card{}.empty());
}

} // namespace
} // namespace rulestest
