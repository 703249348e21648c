// The saved-match record: every mode survives a save and restore unchanged
// and plays on to the same end as an uninterrupted match; a record that is
// unreadable, of another version or does not add up is refused.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/Computer.h"
#include "game/rules/SavedMatch.h"

namespace {

using namespace Zandri::rules;

struct Mode {
    const char* name;
    MatchRules rules;
    bool computer;
};

void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

const Mode kModes[] = {
    {"computer", {2, true, HandRule::Kept}, true},
    {"two", {2, true, HandRule::Fresh}, false},
    {"three", {3, false, HandRule::Fresh}, false},
    {"four", {4, true, HandRule::Fresh}, false},
};

// One turn: a Normal move for the seat, or a time-out every seventh turn.
void playTurn(MatchState& m, Rng& rng) {
    std::optional<Move> move;
    if (m.turnsOpened % 7 != 3) move = chooseMove(viewOf(m, m.turn), Level::Normal, rng);
    if (move) m.place(move->handIndex, move->cell);
    else m.timeOut();
    m.changeTurn(rng);
}

SavedMatch savedOf(const MatchState& m, bool computer) {
    SavedMatch s;
    s.state = m;
    s.computer = computer;
    s.level = 2;
    s.bestPlacement = {5, 7, 0, 0};
    s.hints = 3;
    return s;
}

class SavedMatchModes : public ::testing::TestWithParam<Mode> {};

TEST_P(SavedMatchModes, RoundTripAtEveryTurnPlaysOnToTheSameEnd) {
    const Mode& mode = GetParam();
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Rng rng(seed);
        MatchState m = MatchState::start(mode.rules, rng);
        int checked = 0;
        while (!m.finished) {
            const SavedMatch saved = savedOf(m, mode.computer);
            ASSERT_EQ(matchFault(m), "") << "turn " << m.turnsOpened;
            const SavedMatch restored = decodeSavedMatch(encodeSavedMatch(saved));
            ASSERT_EQ(restored, saved) << "turn " << m.turnsOpened;
            // Every tenth turn: the restored match and the original play on
            // with the same draws and moves to the same end.
            if (m.turnsOpened % 10 == 1) {
                Rng a = rng, b = rng;
                MatchState original = m, resumed = restored.state;
                while (!original.finished) playTurn(original, a);
                while (!resumed.finished) playTurn(resumed, b);
                EXPECT_EQ(resumed, original);
                EXPECT_EQ(resumed.ranking(), original.ranking());
                ++checked;
            }
            playTurn(m, rng);
        }
        EXPECT_GT(checked, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, SavedMatchModes, ::testing::ValuesIn(kModes),
                         [](const auto& mode) { return std::string(mode.param.name); });

std::string recordOf(HandRule hands = HandRule::Kept) {
    Rng rng(9);
    MatchState m = MatchState::start({2, true, hands}, rng);
    for (int k = 0; k < 5; ++k) playTurn(m, rng);
    return encodeSavedMatch(savedOf(m, hands == HandRule::Kept));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "no " << from << " in the record";
    else text.replace(at, from.size(), to);
    return text;
}

TEST(SavedMatchRecord, FaultyRecordsAreRefused) {
    const std::string good = recordOf();
    ASSERT_NO_THROW(decodeSavedMatch(good));
    // A pile card named twice (and so one card missing) no longer adds up.
    const auto pileAt = good.find("pile ");
    std::string twice = good;
    {
        const auto first = twice.find(' ', pileAt + 5) + 1; // after the count
        const auto second = twice.find(' ', first) + 1;
        const auto secondEnd = twice.find_first_of(" \n", second);
        const std::string firstCard = twice.substr(first, twice.find(' ', first) - first);
        twice.replace(second, secondEnd - second, firstCard);
    }
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not a record", "hello world"},
        {"another version", replaced(good, "zandri-match 1", "zandri-match 2")},
        {"cut short", good.substr(0, good.size() / 2)},
        {"trailing words", good + "more\n"},
        {"a card twice", twice},
        {"a card index outside the deck", replaced(good, "board ", "board 52 ")},
        {"a seat count outside 2..4", replaced(good, "mode 2", "mode 5")},
        {"a turn of a seat not in play", replaced(good, "turn ", "turn 3 ")},
        {"a number too large", replaced(good, "hints 3", "hints 99999999999999999999")},
        {"a number with junk", replaced(good, "hints 3", "hints 3x")},
        {"far too long", good + std::string(kSavedMatchMaxBytes, ' ')},
    };
    for (const auto& c : cases) EXPECT_THROW(decodeSavedMatch(c.text), SavedMatchError) << c.what;
}

TEST(SavedMatchRecord, FreshHandsMustBeThePilesFront) {
    Rng rng(4);
    MatchState m = MatchState::start({3, true, HandRule::Fresh}, rng);
    ASSERT_EQ(matchFault(m), "");
    MatchState swapped = m;
    // The hand now holds a card that is not among the pile's first entries.
    swapped.hands[static_cast<std::size_t>(m.turn)].cards[0] = m.pile[m.pile.size() - 1];
    EXPECT_NE(matchFault(swapped), "");
    MatchState waiting = m;
    waiting.hands[static_cast<std::size_t>((m.turn + 1) % 3)].push(m.pile[0]);
    EXPECT_NE(matchFault(waiting), "");
}

TEST(SavedMatchRecord, OnlyAnOpenUnfinishedTurnIsSaved) {
    Rng rng(5);
    MatchState m = MatchState::start({2, true, HandRule::Kept}, rng);
    MatchState closed = m;
    closed.timeOut();
    EXPECT_NE(matchFault(closed), "");
    MatchState lost = m;
    lost.hands[0].erase(0); // a card gone from the match
    EXPECT_NE(matchFault(lost), "");
}

} // namespace
