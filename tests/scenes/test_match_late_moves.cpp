// Gestures and computer moves that outlast their turn: a card picked up while
// no turn was open, or a computer move that lands after its turn ended, must
// never place a card, so the turns stay in step and the 52 cards add up.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/match/DraggingCard.h"
#include "match_audit.h"
#include "match_fixture.h"

namespace scenetest {
namespace {

using engine::SceneObject;

// Cards on the board, in every hand and in the pile: always 52 against the
// computer (the pile is what is left to deal).
int cardsCounted(scenes::MatchPlayer& p) {
    Zandri::ZandriManager& m = p.manager();
    int count = 49 - static_cast<int>(p.emptyCells().size());
    for (const auto& hand : m.PlayersDeck)
        if (hand) count += static_cast<int>(hand->children().size());
    return count + static_cast<int>(m.LocalDeckCard.size());
}

struct ScoringMove {
    SceneObject* card;
    int cell;
    int points;
};

// A move for seat 0 that scores, so that its scoring run keeps the turn closed.
std::optional<ScoringMove> scoringMove(scenes::MatchPlayer& p) {
    const OracleBoard board = boardOf(p);
    const auto hand = p.handCards(0);
    const auto faces = handOf(p, 0);
    for (std::size_t i = 0; i < hand.size(); ++i)
        for (int cell : p.emptyCells()) {
            OracleBoard trial = board;
            trial[static_cast<std::size_t>(cell)] = faces[i];
            if (const int points = placementPoints(trial, cell, true); points > 0)
                return ScoringMove{hand[i], cell, points};
        }
    return std::nullopt;
}

enum class ReleaseIn { ComputerTurn, OwnNextTurn };

const char* nameOf(ReleaseIn when) { return when == ReleaseIn::ComputerTurn ? "computer_turn" : "own_next_turn"; }
void PrintTo(ReleaseIn when, std::ostream* os) { *os << nameOf(when); }

class LateRelease : public ::testing::TestWithParam<ReleaseIn> {};

TEST_P(LateRelease, ACardPickedUpDuringTheScoringRunGoesBackToItsHand) {
    // The first seed whose opening hand has a scoring move.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        MatchHarness h({.players = 2, .computer = true, .combo = true, .seed = seed});
        scenes::MatchPlayer& p = h.player();
        const std::optional<ScoringMove> move = scoringMove(p);
        if (!move || p.handCards(0).size() < 2) continue;

        ASSERT_TRUE(p.dragCardToCell(*move->card, move->cell));
        ASSERT_FALSE(p.turnOpen()) << "the scoring run holds the turn";
        // Pick up another card of the hand while the turn is closed.
        SceneObject* held = p.handCards(0).front();
        SceneObject* hand = held->parent();
        const engine::Vec2 from = scenes::MatchPlayer::screenCentre(*held);
        h.runner().press(from);
        for (int i = 1; i <= 4; ++i) h.runner().move(from + engine::Vec2{0, 12.0f * static_cast<float>(i)});

        ASSERT_TRUE(p.waitForTurnChangeFrom(0));
        ASSERT_TRUE(p.waitForOpenTurn());
        ASSERT_EQ(p.currentSeat(), 1);
        if (GetParam() == ReleaseIn::OwnNextTurn) {
            ASSERT_TRUE(p.waitForTurnChangeFrom(1));
            ASSERT_TRUE(p.waitForOpenTurn());
            ASSERT_EQ(p.currentSeat(), 0);
        }
        const auto empty = p.emptyCells();
        const int target = empty.front();
        const auto filledBefore = 49 - empty.size();
        h.runner().release(scenes::MatchPlayer::screenCentre(p.cell(target).gameObject()));

        EXPECT_EQ(p.cell(target).CardIndex, -1) << "the late release placed a card";
        EXPECT_EQ(49 - p.emptyCells().size(), filledBefore);
        EXPECT_EQ(held->parent(), hand) << "the card is back in its hand";
        EXPECT_EQ(cardsCounted(p), 52);
        EXPECT_EQ(p.scores()[0], move->points) << "seat 0 has the points of its one placement";

        // The turns stay in step: the computer's move lands in its own turn.
        const int seatNow = p.currentSeat();
        ASSERT_TRUE(p.waitForTurnChangeFrom(seatNow));
        ASSERT_TRUE(p.waitForOpenTurn());
        EXPECT_EQ(p.currentSeat(), 1 - seatNow);
        EXPECT_EQ(cardsCounted(p), 52);
        return;
    }
    FAIL() << "no seed gave a scoring opening move";
}

INSTANTIATE_TEST_SUITE_P(Turns, LateRelease, ::testing::Values(ReleaseIn::ComputerTurn, ReleaseIn::OwnNextTurn),
                         [](const auto& param) { return std::string(nameOf(param.param)); });

TEST(LateComputerMove, AMoveLandingAfterItsTurnEndedIsDropped) {
    MatchHarness h({.players = 2, .computer = true, .combo = true, .seed = 4});
    scenes::MatchPlayer& p = h.player();
    p.playTurn();
    ASSERT_TRUE(p.waitForOpenTurn());
    ASSERT_EQ(p.currentSeat(), 1);
    const auto emptyBefore = p.emptyCells();
    // The computer has chosen and its card is on its way to the cell when the
    // turn ends under it (as a time-out ends it).
    h.runner().runFor(2.5f);
    ASSERT_EQ(p.emptyCells(), emptyBefore);
    p.manager().ChangeTurn();
    ASSERT_EQ(p.currentSeat(), 0);
    h.runner().runFor(2.0f);

    EXPECT_EQ(p.emptyCells(), emptyBefore) << "the late move placed a card in the next turn";
    EXPECT_TRUE(p.turnOpen()) << "and did not close seat 0's turn";
    EXPECT_EQ(p.handCards(1).size() + 0u, static_cast<std::size_t>(p.manager().PlayersDeck[1]->children().size()));
    EXPECT_EQ(cardsCounted(p), 52);
    EXPECT_EQ(p.scores()[1], 0);
}

} // namespace
} // namespace scenetest
