// A match on the rules core: set-up, dealing, refused moves, the rewarded
// cards and their trim, multi-player hands, and whole matches to the end.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/rules/Computer.h"
#include "game/rules/MatchState.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

// Every card of the deck is in exactly one place.
void expectEveryCardOnce(const MatchState& m) {
    // A multiset keeps repeats, so a card found in two places shows up in the count instead of
    // merging silently.
    std::multiset<int> seen;
    for (const Card& c : m.board.cells)
        if (!c.empty()) seen.insert(c.index);
    // Only kept hands are counted separately. Under Fresh the hand's cards are still listed in the
    // pile, so adding a four-card hand would count those cards twice.
    if (m.rules.hands == HandRule::Kept)
        for (int s = 0; s < m.rules.seats; ++s)
            for (const Card& c : m.hands[static_cast<std::size_t>(s)]) seen.insert(c.index);
    for (const Card& c : m.pile) seen.insert(c.index);
    EXPECT_EQ(seen.size(), 52u);
    // The total alone is not enough: one card doubled and another lost still gives 52 entries, but
    // only 51 distinct ones.
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 52u);
}

TEST(RulesMatch, StartLaysFourCardsAndDealsSeatZero) {
    Rng rng(3);
    const MatchState m = MatchState::start({.seats = 2}, rng);
    // Comparing two truth values checks both directions: the four named cells are taken and the
    // other 45 are empty.
    for (int cell = 0; cell < kCells; ++cell)
        EXPECT_EQ(!m.board.isEmpty(cell), cell == 9 || cell == 10 || cell == 16 || cell == 17) << cell;
    EXPECT_EQ(m.turn, 0);
    EXPECT_TRUE(m.turnOpen);
    EXPECT_EQ(m.onTable, 4);
    // Only the seat whose turn opens is dealt cards. Seat 1 stays at zero until its own turn,
    // which leaves 52 - 4 - 4 = 44 in the pile.
    EXPECT_EQ(m.hands[0].size(), 4);
    EXPECT_EQ(m.hands[1].size(), 0);
    EXPECT_EQ(m.pile.size(), 44);
    expectEveryCardOnce(m);
    EXPECT_THROW(MatchState::start({.seats = 1}, rng), std::invalid_argument);
    EXPECT_THROW(MatchState::start({.seats = 5}, rng), std::invalid_argument);
}

TEST(RulesMatch, StartDrawsLikeTheMatchScene) {
    // Deck order (51 draws), pile (51), then the first turn's shuffle of the
    // 48 remaining cards (47).
    ScriptedRandom random;
    MatchState::start({.seats = 2}, random);
    // Fatal on a mismatch, because the fixed indexes below would read past the end of a shorter
    // list. Each block begins where the earlier draws end: 0, 51 and 51 + 51 = 102.
    ASSERT_EQ(random.requests.size(), 51u + 51u + 47u);
    EXPECT_EQ(random.requests[0], (std::pair<int, int>{0, 52}));
    EXPECT_EQ(random.requests[51], (std::pair<int, int>{0, 52}));
    EXPECT_EQ(random.requests[102], (std::pair<int, int>{0, 48}));
}

TEST(RulesMatch, RefusedPlacementsChangeNothing) {
    Rng rng(5);
    MatchState m = MatchState::start({.seats = 2}, rng);
    // One comparison with this copy after five refusals covers the whole state, not just the board
    // and hand.
    const MatchState before = m;
    EXPECT_FALSE(m.place(0, 9).accepted) << "occupied cell";
    EXPECT_FALSE(m.place(0, 49).accepted) << "off the board";
    EXPECT_FALSE(m.place(0, -1).accepted) << "off the board";
    EXPECT_FALSE(m.place(4, 0).accepted) << "no such hand card";
    EXPECT_FALSE(m.place(-1, 0).accepted) << "no such hand card";
    EXPECT_EQ(m, before);

    // Copied before the placement, since the card leaves the hand and later entries move down.
    const Card card = m.hands[0][1];
    const PlaceOutcome placed = m.place(1, 0);
    ASSERT_TRUE(placed.accepted);
    EXPECT_EQ(m.board.at(0), card);
    EXPECT_EQ(m.hands[0].size(), 3);
    EXPECT_EQ(m.hands[0].find(card), -1);
    EXPECT_FALSE(m.turnOpen);
    // Cell 1 is free and hand card 0 exists, so the closed turn is the only reason left to refuse.
    EXPECT_FALSE(m.place(0, 1).accepted) << "one placement per turn";
    EXPECT_FALSE(m.timeOut()) << "a placed turn cannot time out";
}

TEST(RulesMatch, KeptHandsAreToppedUpAndTheRewardIsTrimmedAway) {
    Rng rng(8);
    MatchState m = MatchState::start({.seats = 2}, rng);
    // Seat 0 takes the reward: six cards, and only once a turn.
    const Hand four = m.hands[0];
    EXPECT_EQ(m.takeReward(), 2);
    EXPECT_EQ(m.hands[0].size(), 6);
    EXPECT_EQ(m.takeReward(), 0);
    // Reward cards are added behind the dealt four, at 4 and 5. They are read now because placing
    // card 0 shifts both down by one.
    const Card reward1 = m.hands[0][4], reward2 = m.hands[0][5];
    // It places one of its first four cards.
    ASSERT_TRUE(m.place(0, 0).accepted);
    m.changeTurn(rng);
    EXPECT_EQ(m.turn, 1);
    EXPECT_EQ(m.hands[1].size(), 4);
    EXPECT_EQ(m.hands[0].size(), 5) << "the surplus stays through the other seat's turn";
    ASSERT_TRUE(m.timeOut());
    // Taken after the time-out and just before the turn change, so the difference below is seat
    // 0's trim alone.
    const int pileBefore = m.pile.size();
    m.changeTurn(rng);
    EXPECT_EQ(m.turn, 0);
    ASSERT_EQ(m.hands[0].size(), 4);
    // Traced: cards 0 1 2 3 plus two rewards, less card 0, leave 1 2 3 and both rewards. Trimming
    // to four cuts from the back, so old card 1 is now first and the first reward is last.
    EXPECT_EQ(m.hands[0][0], four[1]);
    EXPECT_EQ(m.hands[0][3], reward1) << "the first reward card is kept";
    EXPECT_EQ(m.hands[0].find(reward2), -1);
    EXPECT_EQ(m.pile.size(), pileBefore + 1);
    // The returned card is expected in the very last place, so the pile must not be shuffled after
    // the trim.
    EXPECT_EQ(m.pile[m.pile.size() - 1], reward2) << "the second goes back to the end of the pile";
    expectEveryCardOnce(m);
}

TEST(RulesMatch, FreshHandsComeFromTheWholePileAndGoBack) {
    Rng rng(13);
    MatchState m = MatchState::start({.seats = 3, .combo = false, .hands = HandRule::Fresh}, rng);
    EXPECT_EQ(m.hands[0].size(), 4);
    EXPECT_EQ(m.pile.size(), 48) << "the hand's cards stay listed in the pile";
    // A fresh hand mirrors the first four pile entries in the same order; the saved-match checks
    // rely on this too.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.pile[k], m.hands[0][k]);
    EXPECT_EQ(m.takeReward(), 0) << "no reward in multi-player";
    const Card card = m.hands[0][2];
    ASSERT_TRUE(m.place(2, 30).accepted);
    // One placement empties the whole fresh hand, but only the played card leaves the pile: 48
    // becomes 47 and the other three are still listed there.
    EXPECT_TRUE(m.hands[0].empty());
    EXPECT_EQ(m.pile.size(), 47);
    EXPECT_EQ(m.pile.find(card), -1);
    m.changeTurn(rng);
    EXPECT_EQ(m.turn, 1);
    ASSERT_TRUE(m.timeOut());
    EXPECT_TRUE(m.hands[1].empty());
    m.changeTurn(rng);
    m.timeOut();
    m.changeTurn(rng);
    EXPECT_EQ(m.turn, 0) << "three seats take turns in order";
    expectEveryCardOnce(m);
}

// Plays to the end with Normal on every seat.
MatchState playOut(MatchState m, Rng& rng) {
    while (!m.finished) {
        if (auto move = chooseMove(viewOf(m, m.turn), Level::Normal, rng)) {
            // The score and the expected points are read before placing, because the placement
            // fills the cell and takes the card out of the hand, after which the hand index no
            // longer names it.
            const std::int32_t before = m.scores[static_cast<std::size_t>(m.turn)];
            const PlacementScore expected = scorePlacement(
                m.board, move->cell, m.hands[static_cast<std::size_t>(m.turn)][move->handIndex], m.rules.combo);
            const PlaceOutcome out = m.place(move->handIndex, move->cell);
            EXPECT_TRUE(out.accepted);
            EXPECT_EQ(out.points, expected.points);
            EXPECT_EQ(m.scores[static_cast<std::size_t>(m.turn)], before + expected.points);
        } else {
            // With no move to make the turn must still be closed, so it is timed out before the
            // change.
            EXPECT_TRUE(m.timeOut());
        }
        m.changeTurn(rng);
    }
    return m;
}

TEST(RulesMatch, WholeMatchesFinishWithAFullBoard) {
    const MatchRules kinds[] = {{.seats = 2}, {.seats = 4, .combo = false}, {.seats = 3, .hands = HandRule::Fresh}};
    for (const MatchRules& rules : kinds) {
        Rng rng(rules.seats * 101);
        const MatchState end = playOut(MatchState::start(rules, rng), rng);
        EXPECT_TRUE(end.finished);
        EXPECT_FALSE(end.turnOpen);
        EXPECT_EQ(end.onTable, 49);
        EXPECT_EQ(end.board.filled(), 49);
        int inHands = 0;
        if (rules.hands == HandRule::Kept)
            for (const Hand& h : end.hands) inHands += h.size();
        // 52 cards less 49 cells leaves 3. Kept hands may hold some of them, while under Fresh the
        // pile alone accounts for all three.
        EXPECT_EQ(end.pile.size() + inHands, 3) << "three cards are never played";
        expectEveryCardOnce(end);
        // Nothing moves after the end.
        MatchState after = end;
        EXPECT_FALSE(after.changeTurn(rng));
        EXPECT_FALSE(after.place(0, 0).accepted);
        EXPECT_EQ(after, end);
        const auto order = end.ranking();
        // Stops at the last seat in play: ranking entries beyond the seat count are -1, which
        // would become a huge index after the cast.
        for (int k = 0; k + 1 < rules.seats; ++k)
            EXPECT_GE(end.scores[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])],
                      end.scores[static_cast<std::size_t>(order[static_cast<std::size_t>(k) + 1])]);
    }
}

TEST(RulesMatch, CopiesPlayOnIndependently) {
    Rng rng(77);
    MatchState m = MatchState::start({.seats = 2}, rng);
    // A few turns are played first so that the copies start from a position in mid-match, with
    // scores and hands already changed.
    for (int k = 0; k < 10 && !m.finished; ++k) {
        auto move = chooseNormal(viewOf(m, m.turn), rng);
        ASSERT_TRUE(move);
        m.place(move->handIndex, move->cell);
        m.changeTurn(rng);
    }
    const MatchState snapshot = m;
    // Two generators with one seed give both runs the same draws, so any difference in the end
    // would come from state shared between copies.
    Rng a(9), b(9);
    const MatchState first = playOut(m, a);
    EXPECT_EQ(m, snapshot) << "playing a copy leaves the original alone";
    const MatchState second = playOut(snapshot, b);
    EXPECT_EQ(first, second) << "same state and seed, same match";
}

TEST(RulesMatch, RankingKeepsSeatOrderOnTies) {
    MatchState m;
    m.rules.seats = 3;
    // Seat 1 leads with 150, then seats 0 and 2 tie at 120 and keep their order. Seat 3 is not in
    // play, so its place holds -1 whatever its score.
    m.scores = {120, 150, 120, 0};
    EXPECT_EQ(m.ranking(), (std::array<int, 4>{1, 0, 2, -1}));
    m.scores = {0, 0, 0, 0};
    EXPECT_EQ(m.ranking(), (std::array<int, 4>{0, 1, 2, -1}));
}

} // namespace
} // namespace rulestest
