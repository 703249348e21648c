// The Easy and Hard computer levels on plain boards and on positions of
// whole matches.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/Computer.h"
#include "game/rules/MatchState.h"
#include "game/rules/Scoring.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

Hand handOf(std::initializer_list<Card> cards) {
    Hand h;
    for (Card c : cards) h.push(c);
    return h;
}

SeatView viewWith(const Board& board, const Hand& hand, bool combo = true) {
    SeatView v;
    v.board = board;
    v.hand = hand;
    v.rules.combo = combo;
    return v;
}

// Positions of real matches: Normal plays both seats of a two-seat match for
// `turns` turns from the seed.
MatchState positionAfter(std::uint64_t seed, int turns, int seats = 2) {
    Rng random(seed);
    MatchState m = MatchState::start({seats, true, HandRule::Kept}, random);
    for (int t = 0; t < turns && !m.finished; ++t) {
        if (auto move = chooseMove(viewOf(m, m.turn), Level::Normal, random)) m.place(move->handIndex, move->cell);
        else m.timeOut();
        m.changeTurn(random);
    }
    return m;
}

// ---- Hard --------------------------------------------------------------

// What Hard weighs a move by, the slow way: its own points minus the next
// seat's expected best reply, each reply card tried on every empty cell of the
// board the move leaves. With few unseen cards the expectation is taken over
// every possible hand one by one; otherwise through the order statistics.
double slowHardValue(const SeatView& view, Move move) {
    const Card card = view.hand[move.handIndex];
    const bool combo = view.rules.combo;
    const int own = placementPoints(view.board, move.cell, card, combo);
    Board after = view.board;
    after.at(move.cell) = card;
    const Pile unseen = unseenCards(view);
    std::vector<int> best;
    for (const Card& reply : unseen) {
        int b = 0;
        for (int cell = 0; cell < kCells; ++cell)
            if (after.isEmpty(cell)) b = std::max(b, placementPoints(after, cell, reply, combo));
        best.push_back(b);
    }
    const int n = static_cast<int>(best.size());
    const int k = std::min(kHandSize, n);
    if (k == 0) return own;
    double expected = 0.0;
    if (n <= 10) {
        // Every k-card hand of the unseen cards.
        long hands = 0;
        std::vector<int> pick(static_cast<std::size_t>(k));
        std::function<void(int, int)> walk = [&](int from, int depth) {
            if (depth == k) {
                int m = 0;
                for (int i : pick) m = std::max(m, best[static_cast<std::size_t>(i)]);
                expected += m;
                ++hands;
                return;
            }
            for (int i = from; i < n; ++i) {
                pick[static_cast<std::size_t>(depth)] = i;
                walk(i + 1, depth + 1);
            }
        };
        walk(0, 0);
        expected /= static_cast<double>(hands);
    } else {
        std::sort(best.begin(), best.end(), std::greater<>());
        const auto binom = [](int a, int b) {
            double r = 1;
            for (int i = 1; i <= b; ++i) r = r * (a - b + i) / i;
            return a < b ? 0.0 : r;
        };
        for (int r = 0; r < n; ++r) expected += best[static_cast<std::size_t>(r)] * binom(n - 1 - r, k - 1);
        expected /= binom(n, k);
    }
    return own - expected;
}

TEST(RulesHard, PlaysTheMoveOfBestValue) {
    // Positions early, in the middle and near the end of matches; the end ones
    // have so few unseen cards that every possible reply hand is tried.
    for (std::uint64_t seed : {1u, 2u, 3u})
        for (int turns : {0, 9, 24, 38, 42}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " after " + std::to_string(turns) + " turns");
            const MatchState m = positionAfter(seed, turns);
            ASSERT_FALSE(m.finished);
            const SeatView view = viewOf(m, m.turn);
            ScriptedRandom random;
            const auto move = chooseMove(view, Level::Hard, random);
            ASSERT_TRUE(move);
            ASSERT_TRUE(view.board.isEmpty(move->cell));
            ASSERT_LT(move->handIndex, view.hand.size());
            double best = -std::numeric_limits<double>::infinity();
            for (int i = 0; i < view.hand.size(); ++i)
                for (int cell = 0; cell < kCells; ++cell)
                    if (view.board.isEmpty(cell)) best = std::max(best, slowHardValue(view, Move{i, cell}));
            EXPECT_NEAR(slowHardValue(view, *move), best, 1e-6);
        }
}

TEST(RulesHard, ChoiceIgnoresTheOrderAndPlaceOfHiddenCards) {
    // The pile's order and which unseen cards the other seats hold are hidden
    // from the seat on turn; shuffling them, and trading cards between the
    // other hands and the pile, must not change its move or what it draws.
    for (int seats : {2, 4})
        for (std::uint64_t seed : {5u, 6u})
            for (int turns : {0, 15, 30}) {
                SCOPED_TRACE(std::to_string(seats) + " seats, seed " + std::to_string(seed) + ", " +
                             std::to_string(turns) + " turns");
                const MatchState m = positionAfter(seed, turns, seats);
                ASSERT_FALSE(m.finished);
                Rng first(99);
                const auto move = chooseMove(viewOf(m, m.turn), Level::Hard, first);
                ASSERT_TRUE(move);
                for (std::uint64_t mix = 0; mix < 4; ++mix) {
                    MatchState other = m;
                    // Pool the hidden cards, shuffle them, deal them back into
                    // the same places.
                    std::vector<Card> hidden(other.pile.begin(), other.pile.end());
                    for (int s = 0; s < seats; ++s)
                        if (s != other.turn)
                            hidden.insert(hidden.end(), other.hands[static_cast<std::size_t>(s)].begin(),
                                          other.hands[static_cast<std::size_t>(s)].end());
                    Rng mixer(mix);
                    shuffle(hidden.data(), static_cast<int>(hidden.size()), mixer);
                    std::size_t at = 0;
                    Pile pile;
                    for (int k = 0; k < other.pile.size(); ++k) pile.push(hidden[at++]);
                    other.pile = pile;
                    for (int s = 0; s < seats; ++s) {
                        if (s == other.turn) continue;
                        Hand& h = other.hands[static_cast<std::size_t>(s)];
                        const int size = h.size();
                        h.clear();
                        for (int k = 0; k < size; ++k) h.push(hidden[at++]);
                    }
                    Rng again(99);
                    EXPECT_EQ(chooseMove(viewOf(other, other.turn), Level::Hard, again), move) << "mix " << mix;
                    EXPECT_EQ(again.next(), Rng(first).next()) << "the same draws";
                }
            }
}

TEST(RulesHard, KnowsCardsByValueAndSuitWhateverTheirNumbers) {
    // A scene may number its deck another way; the cards seen are the same
    // cards, so the unseen ones and Hard's move are too.
    const MatchState m = positionAfter(8, 12);
    const SeatView view = viewOf(m, m.turn);
    SeatView renumbered = view;
    for (Card& c : renumbered.board.cells)
        if (!c.empty()) c.index = static_cast<std::uint8_t>((c.index * 7 + 3) % kDeckSize);
    Hand hand;
    for (Card c : view.hand) {
        c.index = static_cast<std::uint8_t>((c.index * 7 + 3) % kDeckSize);
        hand.push(c);
    }
    renumbered.hand = hand;
    EXPECT_EQ(unseenCards(renumbered), unseenCards(view));
    EXPECT_EQ(unseenCards(view).size(), kDeckSize - view.board.filled() - view.hand.size());
    ScriptedRandom a, b;
    EXPECT_EQ(chooseMove(renumbered, Level::Hard, a), chooseMove(view, Level::Hard, b));
}

TEST(RulesHard, LeavesNoLineOpenWhenNothingScores) {
    // One eight on the board and an eight in hand: beside it or two cells off
    // along a run, the pair is open to any reply card (and a trail to the two
    // other eights). Normal, seeing no points, may play there; Hard plays where
    // no reply scores.
    const Board b = boardWith({{0, S(8)}});
    const SeatView view = viewWith(b, handOf({H(8)}));
    ScriptedRandom random;
    const auto move = chooseMove(view, Level::Hard, random);
    ASSERT_TRUE(move);
    Board after = b;
    after.at(move->cell) = H(8);
    for (const Card& reply : unseenCards(view))
        for (int cell = 0; cell < kCells; ++cell) {
            if (!after.isEmpty(cell)) continue;
            ASSERT_EQ(placementPoints(after, cell, reply, true), 0) << "cell " << move->cell;
        }
    EXPECT_TRUE(random.requests.empty()) << "Hard draws nothing";
}

TEST(RulesHard, TakesPointsThatCostLessThanTheyBring) {
    // A pair on 2 (10 points) also opens nothing new, since the run 0-1-2 is
    // then full; Hard takes it rather than a safe nothing.
    const Board b = boardWith({{0, S(5)}, {1, H(5)}, {30, D(12)}});
    const SeatView view = viewWith(b, handOf({C(9), S(2)}));
    ScriptedRandom random;
    const auto move = chooseMove(view, Level::Hard, random);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->cell, 2);
}

TEST(RulesHard, NothingToPlay) {
    ScriptedRandom random;
    EXPECT_FALSE(chooseMove(viewWith(boardWith({{0, S(5)}}), Hand{}), Level::Hard, random));
    Board full;
    for (int cell = 0; cell < kCells; ++cell) full.at(cell) = deckCard(cell);
    EXPECT_FALSE(chooseMove(viewWith(full, handOf({deckCard(50)})), Level::Hard, random));
    EXPECT_TRUE(random.requests.empty());
}

// ---- Normal, against its plain definition -------------------------------

// Every hand card on every free cell in hand order then board order, points
// by placementPoints, sorted highest first by the same sort.
std::vector<Candidate> plainCandidates(const Board& board, const Hand& hand, bool combo) {
    std::vector<Candidate> found;
    for (int i = 0; i < hand.size(); ++i) {
        if (hand[i].empty()) continue;
        for (int cell = 0; cell < kCells; ++cell) {
            if (!board.isEmpty(cell)) continue;
            const int points = placementPoints(board, cell, hand[i], combo);
            if (points >= 1) found.push_back(Candidate{cell, points, i});
        }
    }
    std::array<Candidate, kMaxHand * kCells> items{};
    std::copy(found.begin(), found.end(), items.begin());
    std::sort(items.begin(), items.begin() + static_cast<long>(found.size()),
              [](const Candidate& a, const Candidate& b) { return a.points > b.points; });
    return {items.begin(), items.begin() + static_cast<long>(found.size())};
}

TEST(RulesNormal, SearchGivesThePlainDefinitionsCandidatesAndMove) {
    // Positions of whole matches with two to four seats, combo on and off,
    // and a board of cards numbered outside the deck's values.
    std::vector<std::pair<SeatView, std::string>> views;
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        Rng random(seed);
        MatchState m = MatchState::start({2 + static_cast<int>(seed % 3), seed % 2 == 0, HandRule::Kept}, random);
        while (!m.finished) {
            views.emplace_back(viewOf(m, m.turn),
                               "seed " + std::to_string(seed) + " turn " + std::to_string(m.turnsOpened));
            if (auto move = chooseMove(viewOf(m, m.turn), seed % 4 < 2 ? Level::Easy : Level::Normal, random))
                m.place(move->handIndex, move->cell);
            else m.timeOut();
            m.changeTurn(random);
        }
    }
    SeatView odd = viewWith(
        boardWith(
            {{0, Card{14, Suit::Spades, 0}}, {1, Card{14, Suit::Heart, 1}}, {8, H(13)}, {16, Card{1, Suit::Heart, 2}}}),
        handOf({Card{14, Suit::Club, 3}, Card{12, Suit::Heart, 4}}));
    views.emplace_back(odd, "values outside the deck's");

    for (const auto& [view, name] : views) {
        SCOPED_TRACE(name);
        const std::vector<Candidate> plain = plainCandidates(view.board, view.hand, view.rules.combo);
        Candidates sorted;
        ScriptedRandom random;
        const auto move = searchNormal(view.board, view.hand, view.rules.combo, random, &sorted);
        ASSERT_EQ(sorted.count, static_cast<int>(plain.size()));
        for (int k = 0; k < sorted.count; ++k) {
            const Candidate& c = sorted.items[static_cast<std::size_t>(k)];
            const Candidate& p = plain[static_cast<std::size_t>(k)];
            ASSERT_TRUE(c.cell == p.cell && c.points == p.points && c.handIndex == p.handIndex) << "candidate " << k;
        }
        if (!plain.empty()) {
            ASSERT_TRUE(move);
            EXPECT_EQ(*move, (Move{plain[0].handIndex, plain[0].cell}));
            EXPECT_TRUE(random.requests.empty());
            ScriptedRandom again;
            EXPECT_EQ(searchNormal(view.board, view.hand, view.rules.combo, again), move) << "without the list";
        }
    }
    // The trail of the value 14 and the pair of 14s with the 13 score as the
    // rank rules say, though no deck card has that value.
    EXPECT_EQ(plainCandidates(odd.board, odd.hand, true).front().points, 100);
}

// ---- Easy --------------------------------------------------------------

TEST(RulesEasy, ScoresNowAndThenButNotAlwaysTheMost) {
    // Four scoring moves: the seven on 2 is a trail (100), any other card there
    // and the three on 41 are pairs (10); nothing else scores.
    const Board b = boardWith({{0, S(7)}, {1, H(7)}, {40, D(3)}, {42, C(9)}});
    const Hand hand = handOf({D(7), H(3), S(11)});
    const SeatView view = viewWith(b, hand);
    int trails = 0, smaller = 0, nothing = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        Rng random(seed);
        const auto move = chooseMove(view, Level::Easy, random);
        ASSERT_TRUE(move);
        ASSERT_TRUE(b.isEmpty(move->cell));
        ASSERT_LT(move->handIndex, hand.size());
        const int points = placementPoints(b, move->cell, hand[move->handIndex], true);
        (points == 100 ? trails : points > 0 ? smaller : nothing) += 1;
    }
    // About one turn in two looks for points and then takes any of the four
    // scoring moves; the rest are laid at random and rarely score.
    EXPECT_GT(trails, 25);
    EXPECT_GT(smaller, 80);
    EXPECT_GT(nothing, 120);
    EXPECT_LT(trails, 100);
}

TEST(RulesEasy, NothingToPlayDrawsNothing) {
    ScriptedRandom random;
    EXPECT_FALSE(chooseMove(viewWith(boardWith({{0, S(5)}}), Hand{}), Level::Easy, random));
    EXPECT_TRUE(random.requests.empty());
}

} // namespace
} // namespace rulestest
