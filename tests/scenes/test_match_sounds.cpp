// The match's sound cues on the real match scene: which source plays which
// clip when a card lands, a drop is refused, a line scores, a turn total pops
// up, a person's turn begins and the match ends.
#include <string>

#include <gtest/gtest.h>

#include "game/shell/SoundManager.h"
#include "match_fixture.h"

namespace scenetest {
namespace {

struct Played {
    std::uint64_t count;
    std::string clip;
};

Played played(const engine::Ref<engine::AudioSource>& source) {
    return {source->playCount(), source->clip ? source->clip->name : ""};
}

class MatchSounds : public ::testing::Test {
protected:
    SoundManager& sound() { return *SoundManager::Instance; }
    // Empties the board and lays the given cards without card objects.
    static void layOut(Zandri::ZandriManager& m, const std::vector<std::pair<int, Zandri::CardsPtr>>& cards) {
        for (auto& slot : m.Slots) {
            slot->CardIndex = -1;
            slot->card.reset();
        }
        for (const auto& [cell, card] : cards) {
            m.Slots[static_cast<std::size_t>(cell)]->card = card;
            m.Slots[static_cast<std::size_t>(cell)]->CardIndex = card->cardindex;
        }
    }
    static Zandri::CardsPtr cardOf(Zandri::ZandriManager& m, int value, Zandri::CardType suit) {
        for (const auto& c : m.Deck)
            if (c->cardvalue == value && c->cardtype == suit) return c;
        throw std::logic_error("no such card");
    }
};

TEST_F(MatchSounds, CardsAndTurnsHaveTheirCues) {
    MatchHarness h({.players = 2, .computer = true});
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_EQ(played(sound().ADSEvents).clip, "your_turn") << "the human's first turn";
    const auto buttons = played(sound().ADSButtons).count;

    // Let go over the hand: no cue. Over an occupied cell: refused.
    engine::SceneObject& card = *h.player().handCards(0).front();
    const auto before = played(sound().ADSEvents).count;
    h.runner().drag(scenes::MatchPlayer::screenCentre(card),
                    scenes::MatchPlayer::screenCentre(card) + engine::Vec2{30, 0});
    EXPECT_EQ(played(sound().ADSEvents).count, before);
    ASSERT_FALSE(h.player().dragCardToCell(card, 9));
    EXPECT_EQ(played(sound().ADSEvents).clip, "pro_limit");
    EXPECT_EQ(played(sound().ADSEvents).count, before + 1);

    // A cell far from the start cards takes it: the card lands.
    ASSERT_TRUE(h.player().dragCardToCell(card, 48));
    EXPECT_EQ(played(sound().ADSEvents).clip, "card_landed");
    EXPECT_EQ(played(sound().ADSButtons).count, buttons) << "no cue cuts off a tap or the win sound";

    // The computer's turn has no turn cue; its card lands with the same one.
    ASSERT_TRUE(h.player().waitForTurnChangeFrom(0, 5));
    const auto computerTurn = played(sound().ADSEvents).count;
    ASSERT_TRUE(h.player().waitForTurnChangeFrom(1, 10));
    EXPECT_EQ(played(sound().ADSEvents).count, computerTurn + 2) << "its landing, then the human's turn";
    EXPECT_EQ(played(sound().ADSEvents).clip, "your_turn");
}

TEST_F(MatchSounds, EveryPersonsTurnHasTheTurnCue) {
    MatchHarness h({.players = 3, .computer = false});
    for (int seat = 0; seat < 3; ++seat) {
        ASSERT_EQ(h.match().CurrentTurn, seat);
        const auto turn = played(sound().ADSEvents);
        EXPECT_EQ(turn.clip, "your_turn");
        h.runner().runFor(30.5f, 0.1f);
        EXPECT_EQ(played(sound().ADSEvents).count, turn.count + 1);
    }
}

TEST_F(MatchSounds, EachScoringLineAndTheTotalHaveACue) {
    MatchHarness h({.players = 2, .computer = false, .combo = true});
    Zandri::ZandriManager& m = h.match();
    using T = Zandri::CardType;
    // Cell 24 completes a pair across and a colour down.
    layOut(m, {{23, cardOf(m, 9, T::Spades)},
               {25, cardOf(m, 2, T::Heart)},
               {17, cardOf(m, 3, T::Diamond)},
               {31, cardOf(m, 13, T::Diamond)},
               {24, cardOf(m, 9, T::Diamond)}});
    const auto start = played(sound().ADSScore).count;
    m.CheckForScore(24);
    EXPECT_EQ(played(sound().ADSScore).clip, "line_score");
    EXPECT_EQ(played(sound().ADSScore).count, start + 1);
    h.runner().runFor(2.1f, 0.05f);
    EXPECT_EQ(played(sound().ADSScore).count, start + 2);
    h.runner().runFor(2.0f, 0.05f);
    EXPECT_EQ(played(sound().ADSScore).clip, "chips");
    EXPECT_EQ(played(sound().ADSScore).count, start + 3);
}

struct ResultCase {
    const char* name;
    bool computer;
    int seat0, seat1;
    const char* clip;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ResultSound : public MatchSounds, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultSound, TellsWhoWon) {
    const ResultCase& c = GetParam();
    MatchHarness h({.players = 2, .computer = c.computer, .combo = true});
    Zandri::ZandriManager& m = h.match();
    // A full board whose last card completes nothing.
    std::vector<std::pair<int, Zandri::CardsPtr>> cards;
    const int values[] = {2, 5, 9, 13, 3, 7, 11};
    for (int i = 0; i < 49; ++i) {
        const int row = i / 7, col = i % 7;
        const auto suit = static_cast<Zandri::CardType>(1 + (row + 2 * col) % 4);
        cards.push_back({i, cardOf(m, values[(col + 3 * row) % 7], suit)});
    }
    layOut(m, cards);
    m.UIPlayer[0]->Score = c.seat0;
    m.UIPlayer[1]->Score = c.seat1;
    m.ChangeTurn();
    ASSERT_TRUE(m.GameCompletUI->activeSelf());
    EXPECT_EQ(played(sound().ADSEvents).clip, c.clip);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultSound,
                         ::testing::Values(ResultCase{"human_beats_computer", true, 300, 200, "you_win"},
                                           ResultCase{"computer_beats_human", true, 200, 300, "other_win"},
                                           ResultCase{"draw_with_computer", true, 250, 250, "you_win"},
                                           ResultCase{"people_match", false, 100, 400, "you_win"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace scenetest
