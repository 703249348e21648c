// The match scene and the rules core agree: whole matches are played through
// the pointer, and every placement's points in the scene's scoring run (the
// seat's score change) must equal the core's points for the same position;
// every computer move that scores must be the core's Normal choice.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/match/DraggingCard.h"
#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"
#include "match_fixture.h"

namespace scenetest {
namespace {

namespace rules = Zandri::rules;

// The suit is carried over by its number, so CardType and rules::Suit must number the suits alike.
rules::Card coreCard(const Zandri::Cards& c) {
    return rules::makeCard(c.cardvalue, static_cast<rules::Suit>(static_cast<int>(c.cardtype)));
}

// A cell counts as filled only if it has both an index and a card record. Cells that fail this are
// left as a new Board has them.
rules::Board coreBoard(const scenes::MatchPlayer& p) {
    rules::Board board;
    for (int i = 0; i < rules::kCells; ++i) {
        const Slot& cell = p.cell(i);
        if (cell.CardIndex != -1 && cell.card) board.at(i) = coreCard(*cell.card);
    }
    return board;
}

// Objects without a DraggingCard or a card are skipped. An index into this hand therefore matches
// the same index in handCards(seat) only while nothing is skipped, and the strategy below relies
// on that match to turn a chosen card back into its scene object.
rules::Hand coreHand(const scenes::MatchPlayer& p, int seat) {
    rules::Hand hand;
    for (engine::SceneObject* o : p.handCards(seat))
        if (auto* c = o->getComponent<DraggingCard>(); c && c->cards) hand.push(coreCard(*c->cards));
    return hand;
}

struct Kind {
    int players;
    bool computer;
    bool combo;
    std::uint64_t seed;
};
// Names the case in test lists and failure messages.
void PrintTo(const Kind& c, std::ostream* os) {
    *os << c.players << " seats, " << (c.computer ? "computer, " : "") << (c.combo ? "combo" : "no combo") << ", seed "
        << c.seed;
}

class SceneAndCore : public testing::TestWithParam<Kind> {};

// The callbacks work as a pair. The start of a turn records the board, the scores and, for the
// computer, the core's choice; the end of the turn compares what the scene did with those records.
// The position has to be taken beforehand, because the core scores a card against the board
// without it.
TEST_P(SceneAndCore, EveryPlacementScoresTheCorePoints) {
    const Kind k = GetParam();
    MatchHarness h({.players = k.players, .computer = k.computer, .combo = k.combo, .seed = k.seed});
    rules::Board before;
    std::vector<int> scores;
    std::optional<rules::Move> coreChoice;
    rules::Hand computerHand;
    int placements = 0, scoring = 0, combos = 0, computerChecked = 0;

    scenes::MatchPlayer::Options options;
    options.seed = k.seed + 100;
    options.waitFrameSeconds = 0.1f;
    options.timeoutShare = 0.05;
    // Half the human moves are the best-scoring one, so that many turns
    // complete lines; the rest are random.
    rules::Rng chooser(k.seed);
    options.strategy = [&](scenes::MatchPlayer& p) -> std::optional<scenes::PlannedMove> {
        // The upper bound of range is exclusive, so this draws 0 or 1 and takes the random move
        // half the time.
        if (chooser.range(0, 2) == 0) return p.randomLegalMove();
        const rules::Hand hand = coreHand(p, p.currentSeat());
        // The search gets a generator of its own, so whatever it draws does not shift the sequence
        // that decides between best and random moves.
        rules::Rng scratch(1);
        const auto move = rules::searchNormal(coreBoard(p), hand, k.combo, scratch);
        if (!move) return p.randomLegalMove();
        return scenes::PlannedMove{p.handCards(p.currentSeat())[static_cast<std::size_t>(move->handIndex)], move->cell};
    };
    options.onTurnStart = [&](scenes::MatchPlayer& p) {
        before = coreBoard(p);
        scores = p.scores();
        // The choice is cleared on each turn, so one made for an earlier computer turn cannot be
        // held against a person's move.
        coreChoice.reset();
        if (p.isComputerSeat(p.currentSeat())) {
            // The scene's search has already run inside the turn change; with
            // a fallback the core would draw, so only scoring choices are kept.
            rules::Candidates sorted;
            rules::Rng scratch(1);
            computerHand = coreHand(p, p.currentSeat());
            coreChoice = rules::searchNormal(before, computerHand, k.combo, scratch, &sorted);
            if (sorted.count == 0) coreChoice.reset();
        }
    };
    options.onTurnEnd = [&](scenes::MatchPlayer& p, const scenes::TurnReport& r) {
        // A negative cell means the turn ended without a placement, as when its time runs out, so
        // there is nothing to compare.
        if (r.cell < 0) return;
        ++placements;
        const Slot& cell = p.cell(r.cell);
        // A failed ASSERT returns from this callback only. The match plays on, and the test goes
        // on to its closing checks.
        ASSERT_TRUE(cell.card);
        const rules::PlacementScore core = rules::scorePlacement(before, r.cell, coreCard(*cell.card), k.combo);
        const std::vector<int> now = p.scores();
        // Scores add up over the match, so the difference from the turn's start gives this
        // placement's points alone. If a seat goes from 30 to 90, the core must report 60, with
        // any combo already counted in.
        EXPECT_EQ(now[static_cast<std::size_t>(r.seat)] - scores[static_cast<std::size_t>(r.seat)], core.points)
            << "cell " << r.cell << " on turn of seat " << r.seat;
        if (core.points > 0) ++scoring;
        // Two or more lines count here whether or not the combo option is on, so the check on this
        // counter also holds for the plain matches.
        if (core.lines >= 2) ++combos;
        if (r.computer && coreChoice) {
            ++computerChecked;
            EXPECT_EQ(r.cell, coreChoice->cell) << "the computer's cell is not the core's choice";
            // The index refers to the hand as it was read at the start of the turn, so the card is
            // looked up in that copy and not in the hand as it is now.
            EXPECT_EQ(coreCard(*cell.card), computerHand[coreChoice->handIndex])
                << "the computer's card is not the core's choice";
        }
    };
    const scenes::MatchResult result = h.player().playWholeMatch(options);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(placements, 45);
    // These lower bounds keep the test from passing on a match in which hardly anything scored and
    // the comparisons were mostly of 0 with 0.
    EXPECT_GT(scoring, 10) << "too few scoring positions to compare";
    EXPECT_GT(combos, 0);
    if (k.computer) {
        EXPECT_GT(computerChecked, 5);
    }
}

// Many more positions through the match scene's own cells and lines: random
// boards written into the cells' records, a random card on a random free
// cell, the scene's trial score against the core's.
TEST(SceneAndCoreBoards, RandomBoardsScoreTheSameThroughTheSceneLines) {
    for (const bool combo : {true, false}) {
        MatchHarness h({.players = 2, .computer = true, .combo = combo, .seed = 5});
        Zandri::ZandriManager& m = h.match();
        ASSERT_EQ(m.Slots.size(), 49u);
        ASSERT_EQ(m.Deck.size(), 52u);
        rules::Rng rng(combo ? 1 : 2);
        int scored = 0;
        for (int position = 0; position < 1500; ++position) {
            std::vector<int> order(52);
            for (int k = 0; k < 52; ++k) order[static_cast<std::size_t>(k)] = k;
            rules::shuffle(order.data(), 52, rng);
            // This gives 0 to 48 filled cells, so at least one cell is free and the entry at index
            // filled exists in both shuffled lists.
            const int filled = rng.range(0, 49);
            std::vector<int> cells(49);
            for (int k = 0; k < 49; ++k) cells[static_cast<std::size_t>(k)] = k;
            rules::shuffle(cells.data(), 49, rng);
            rules::Board board;
            for (auto& slot : m.Slots) {
                slot->CardIndex = -1;
                slot->card.reset();
            }
            // The first entries of the two shuffles are paired up. With 20 filled, cards order[0]
            // to order[19] go to cells[0] to cells[19], while order[20] and cells[20] become the
            // trial card and its cell. Since each list holds a number once, that card is not yet
            // on the board and that cell is free.
            for (int k = 0; k < filled; ++k) {
                const auto& record = m.Deck[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
                Slot& slot = *m.Slots[static_cast<std::size_t>(cells[static_cast<std::size_t>(k)])];
                slot.card = record;
                slot.CardIndex = record->cardindex;
                board.at(cells[static_cast<std::size_t>(k)]) = coreCard(*record);
            }
            const int target = cells[static_cast<std::size_t>(filled)];
            const auto& card = m.Deck[static_cast<std::size_t>(order[static_cast<std::size_t>(filled)])];
            // The two sides want the trial card in different places. The scene reads it from the
            // cell, so it is written there; the core takes it as an argument, so its board keeps
            // the target cell empty.
            Slot& slot = *m.Slots[static_cast<std::size_t>(target)];
            slot.card = card;
            slot.CardIndex = card->cardindex;
            const int scene = m.CalculateScoreForAI(m.Slots, target);
            const int core = rules::scorePlacement(board, target, coreCard(*card), combo).points;
            // The first mismatch ends the test, and its message gives the position number, which
            // the fixed seeds make reproducible.
            ASSERT_EQ(scene, core) << "position " << position << ", cell " << target;
            if (core > 0) ++scored;
        }
        EXPECT_GT(scored, 300);
    }
}

// Test names are put together from the fields, so the first case becomes 2AICombo31. They hold
// only letters and digits, as the framework requires, and the differing seeds keep them unique.
INSTANTIATE_TEST_SUITE_P(Matches, SceneAndCore,
                         testing::Values(Kind{2, true, true, 31}, Kind{2, true, false, 32}, Kind{2, false, true, 33},
                                         Kind{3, false, false, 34}, Kind{4, false, true, 35},
                                         Kind{4, false, false, 36}),
                         [](const testing::TestParamInfo<Kind>& param) {
                             return std::to_string(param.param.players) + (param.param.computer ? "AI" : "People") +
                                    (param.param.combo ? "Combo" : "Plain") + std::to_string(param.param.seed);
                         });

} // namespace
} // namespace scenetest
