// The Normal search on board masks and tallies against its earlier form
// (normal_reference.h), and the arithmetic it and the match's draws rest on:
// the table-driven line sums and the generator's remainder by multiplication.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/Computer.h"
#include "game/rules/MatchState.h"
#include "game/rules/Scoring.h"
#include "normal_reference.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

// Hands out a fixed sequence of answers in range and records each request,
// so that the fallback's draws can be compared as well as their results.
class RecordingRandom : public RandomSource {
public:
    explicit RecordingRandom(std::uint64_t seed) : rng_(seed) {}
    int range(int lo, int hi) override {
        requests.emplace_back(lo, hi);
        return rng_.range(lo, hi);
    }
    std::vector<std::pair<int, int>> requests;

private:
    Rng rng_;
};

// What a search gave: its move, the sorted list and the draws it asked for.
struct Outcome {
    std::optional<Move> move;
    std::vector<Candidate> sorted;
    std::vector<std::pair<int, int>> draws;
    std::optional<Move> moveWithoutList;
};

template <class Search>
Outcome run(Search search, const Board& board, const Hand& hand, bool combo) {
    Outcome o;
    Candidates list;
    RecordingRandom withList(5);
    o.move = search(board, hand, combo, withList, &list);
    o.sorted.assign(list.items.begin(), list.items.begin() + list.count);
    o.draws = withList.requests;
    RecordingRandom without(5);
    o.moveWithoutList = search(board, hand, combo, without, nullptr);
    EXPECT_EQ(without.requests, withList.requests);
    return o;
}

// Counts of the kinds of position a sample met, so that a sample that misses
// a path of the search is noticed.
struct Coverage {
    int fallback = 0, single = 0, fewTied = 0, manyTied = 0, odd = 0;
};

void expectSameSearch(const Board& board, const Hand& hand, bool combo, const std::string& name, Coverage& seen) {
    SCOPED_TRACE(name);
    const Outcome now = run(searchNormal, board, hand, combo);
    const Outcome before = run(referenceSearchNormal, board, hand, combo);
    ASSERT_EQ(now.move, before.move);
    ASSERT_EQ(now.moveWithoutList, before.moveWithoutList);
    ASSERT_EQ(now.draws, before.draws);
    ASSERT_EQ(now.sorted.size(), before.sorted.size());
    for (std::size_t k = 0; k < now.sorted.size(); ++k) {
        const Candidate& a = now.sorted[k];
        const Candidate& b = before.sorted[k];
        ASSERT_TRUE(a.cell == b.cell && a.points == b.points && a.handIndex == b.handIndex) << "candidate " << k;
    }
    if (before.sorted.empty()) {
        seen.fallback += before.move ? 1 : 0;
        return;
    }
    int tied = 0;
    for (const Candidate& c : before.sorted) tied += c.points == before.sorted.front().points ? 1 : 0;
    if (tied == 1) ++seen.single;
    else if (before.sorted.size() <= 16) ++seen.fewTied;
    else ++seen.manyTied;
}

// A card no deck has: a value outside 2..13 and 35, or an unusual suit.
Card oddCard(Rng& rng) {
    static constexpr std::uint8_t kValues[] = {1, 14, 20, 34, 36, 255};
    return Card{kValues[rng.range(0, 6)], Suit{static_cast<std::uint8_t>(rng.range(0, 8))},
                static_cast<std::uint8_t>(rng.range(0, 60))};
}

struct Position {
    Board board;
    Hand hand;
    bool odd = false;
};

// A random position: any number of cards on the board (some cells taken by
// unranked cards, now and then a card numbered outside the deck), a hand of
// zero to six entries with now and then an empty one. Boards of few values
// (`fewValues`) make many equal scores.
Position randomPosition(Rng& rng, bool fewValues) {
    Position p;
    auto deck = fullDeck();
    shuffle(deck.data(), kDeckSize, rng);
    const auto drawCard = [&](int k) {
        if (rng.range(0, 40) == 0) {
            p.odd = true;
            return oddCard(rng);
        }
        const Card c = deck[static_cast<std::size_t>(k % kDeckSize)];
        return fewValues ? makeCard(kRankValues[static_cast<std::size_t>(c.index % 3)], c.suit) : c;
    };
    const int onBoard = rng.range(0, kCells + 1);
    int next = 0;
    for (int k = 0; k < onBoard; ++k) {
        const int cell = rng.range(0, kCells);
        p.board.at(cell) = rng.range(0, 25) == 0 ? kUnrankedCard : drawCard(next++);
    }
    const int handSize = rng.range(0, kMaxHand + 1);
    for (int i = 0; i < handSize; ++i) p.hand.push(rng.range(0, 15) == 0 ? Card{} : drawCard(next++));
    return p;
}

TEST(RulesNormalSearch, AgreesWithTheEarlierFormOnRandomPositions) {
    Rng rng(2024);
    Coverage seen;
    for (int k = 0; k < 20000; ++k) {
        const Position p = randomPosition(rng, k % 3 == 0);
        seen.odd += p.odd ? 1 : 0;
        expectSameSearch(p.board, p.hand, k % 2 == 0, "position " + std::to_string(k), seen);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(seen.fallback, 100);
    EXPECT_GT(seen.single, 100);
    EXPECT_GT(seen.fewTied, 100);
    EXPECT_GT(seen.manyTied, 100);
    EXPECT_GT(seen.odd, 100);
}

TEST(RulesNormalSearch, AgreesWithTheEarlierFormThroughWholeMatches) {
    Coverage seen;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        const int seats = 2 + static_cast<int>(seed % 3);
        Rng random(seed);
        MatchState m = MatchState::start({seats, seed % 2 == 0, HandRule::Kept}, random);
        while (!m.finished) {
            const SeatView view = viewOf(m, m.turn);
            expectSameSearch(view.board, view.hand, view.rules.combo,
                             "seed " + std::to_string(seed) + " turn " + std::to_string(m.turnsOpened), seen);
            if (HasFatalFailure()) return;
            if (auto move = chooseMove(view, Level::Normal, random)) m.place(move->handIndex, move->cell);
            else m.timeOut();
            m.changeTurn(random);
        }
    }
    EXPECT_GT(seen.single, 0);
    EXPECT_GT(seen.fewTied, 0);
}

TEST(RulesNormalSearch, LineSumsMatchTheRankedPlacement) {
    // The table-driven sum against the rank of each line, taken one by one,
    // on every cell of random boards (free cells, unranked cells and cards
    // numbered outside the deck included).
    Rng rng(77);
    for (int k = 0; k < 2000; ++k) {
        const Position p = randomPosition(rng, k % 2 == 0);
        for (int cell = 0; cell < kCells; ++cell)
            for (const Card card : p.hand) {
                const LineSum s = lineSum(p.board, cell, card);
                const PlacementScore ranked = scorePlacement(p.board, cell, card, false);
                ASSERT_EQ(s.sum, ranked.sum) << "position " << k << " cell " << cell;
                ASSERT_EQ(s.lines, ranked.lines) << "position " << k << " cell " << cell;
                ASSERT_EQ(placementPoints(p.board, cell, card, true), scorePlacement(p.board, cell, card, true).points);
            }
    }
}

TEST(RulesRandom, RemainderByMultiplicationIsTheRemainder) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    Rng rng(9);
    for (std::uint64_t span = 1; span < Rng::kSmallSpans; ++span) {
        const std::uint64_t threshold = (0 - span) % span;
        std::vector<std::uint64_t> xs{0,
                                      1,
                                      span - 1,
                                      span,
                                      span + 1,
                                      threshold,
                                      kMax,
                                      kMax - 1,
                                      kMax - span,
                                      kMax / span * span,
                                      kMax / span * span - 1,
                                      1ull << 63,
                                      (1ull << 63) - 1};
        for (int k = 0; k < 2000; ++k) xs.push_back(rng.next());
        for (std::uint64_t x : xs) ASSERT_EQ(Rng::smallRemainder(x, span), x % span) << x << " mod " << span;
    }
}

TEST(RulesRandom, DrawsAreTheDivisionsDraws) {
    // range() as the plain rejection and division it replaces, on the same
    // raw outputs, for the spans of the match and beyond the small ones.
    Rng fast(31), raw(31);
    for (int k = 0; k < 20000; ++k) {
        const int lo = k % 7 - 3;
        const int hi = lo + 1 + k % 90;
        const auto span = static_cast<std::uint64_t>(hi - lo);
        const std::uint64_t threshold = (0 - span) % span;
        std::uint64_t r = raw.next();
        while (r < threshold) r = raw.next();
        ASSERT_EQ(fast.range(lo, hi), lo + static_cast<int>(r % span)) << lo << ".." << hi;
    }
    EXPECT_EQ(fast.next(), raw.next()) << "as many raw outputs drawn";
}

} // namespace
} // namespace rulestest
