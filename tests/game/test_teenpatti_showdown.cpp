// The showdown's tie-break cascade: who wins, who ties, and which contenders
// the working list keeps.
#include <stdexcept>
#include <vector>

#include "teenpatti_fixture.h"

namespace teenpatti_test {
namespace {

// A seat given only its cards is occupied and playing blind, that is, a contender.
struct SeatSpec {
    const char* cards;
    bool occupied = true;
    PlayerMode mode = PlayerMode::Blind;
};

struct ShowdownCase {
    const char* what;
    std::vector<SeatSpec> seats;
    // Seat indices; a seat's PlayerID is 10 + its index, so that IDs and
    // positions cannot be confused.
    std::vector<int> winners;
    // What tempplay holds afterwards, in order. When rank or total decides, all contenders stay
    // and the winner moves to the front, as in {2, 0, 1}. High cards and colours are compared card
    // by card, and there only the winners are left.
    std::vector<int> finalGroup;
};

// Turns seat indices into PlayerIDs, seat 2 into 12, keeping their order.
std::vector<int> ids(const std::vector<int>& seatIndices) {
    std::vector<int> out;
    for (int i : seatIndices) out.push_back(10 + i);
    return out;
}

// Some rows rest on their sums. Q-J-10 of clubs is 33 + 4 = 37 and K-Q-J of spades 36 + 1 = 37, so
// the earlier seat wins either way round. Two aces make 70, two kings 26 even beside an ace. The
// colour K-4-2 of hearts totals 21 and Q-J-9 of spades 33, yet the king wins, because colours are
// compared from the highest card down.
const ShowdownCase kCases[] = {
    {"a better rank wins alone; the list keeps every contender", {{"AS KD 2H"}, {"3S 3H 9C"}}, {1}, {1, 0}},
    {"trail beats pure sequence", {{"AC KC QC"}, {"2S 2H 2D"}}, {1}, {1, 0}},
    {"trails by total", {{"2S 2H 2D"}, {"AS AH AD"}}, {1}, {1, 0}},
    {"A-3-2 beats K-Q-J and loses to A-K-Q", {{"AS 3H 2D"}, {"KS QH JD"}, {"AH KC QC"}}, {2}, {2, 0, 1}},
    {"A-3-2 beats K-Q-J", {{"KS QH JD"}, {"AS 3H 2D"}}, {1}, {1, 0}},
    {"pure sequences: the top card's suit decides", {{"AS KS QS"}, {"AC KC QC"}}, {1}, {1, 0}},
    {"pure sequences level on total: the earlier seat wins", {{"QC JC TC"}, {"KS QS JS"}}, {0}, {0, 1}},
    {"the same, seats the other way round", {{"KS QS JS"}, {"QC JC TC"}}, {0}, {0, 1}},
    {"two aces beat two kings with an ace", {{"KS AC KD"}, {"AS QD AH"}}, {1}, {1, 0}},
    {"pairs of one value tie on total whatever the odd card", {{"5S 5H 9D"}, {"5D 5C KH"}}, {0}, {0, 1}},
    {"high cards level on all three values all win", {{"QS 9H 5D"}, {"QH 9S 5C"}}, {0, 1}, {0, 1}},
    {"high cards decided on the third card", {{"QS 9H 5D"}, {"QH 9S 4C"}, {"JD 9D 5H"}}, {0}, {0}},
    {"high cards decided on the second card", {{"QS 8H 5D"}, {"QH 9S 4C"}}, {1}, {1}},
    {"an ace high beats K-Q-9", {{"AS 4H 2D"}, {"KS QH 9D"}}, {0}, {0}},
    {"three of four high cards tie, reported in table order",
     {{"JH 9D 5H"}, {"QS 9H 5D"}, {"QH 9S 5C"}, {"QD 9C 5S"}},
     {1, 2, 3},
     {1, 2, 3}},
    {"colour 13-8-4 beats 13-8-3", {{"KH 8H 3H"}, {"KS 8S 4S"}}, {1}, {1}},
    {"colours level on all three values both win, suits aside", {{"KH 8H 4H"}, {"KS 8S 4S"}}, {0, 1}, {0, 1}},
    {"colours go by cards, not by total", {{"KH 4H 2H"}, {"QS JS 9S"}}, {0}, {0}},
    {"only colours take part in the colour cascade", {{"AC QD 9H"}, {"KH 8H 3H"}, {"KS 8S 4S"}}, {2}, {2}},
    {"packed and unoccupied seats sit out; one contender wins alone",
     {{"AS AH AD", true, PlayerMode::Pack}, {"2S 3H 5D"}, {"KS KH KD", false}},
     {1},
     {1}},
    {"no contender, no winner", {{"AS AH AD", true, PlayerMode::Pack}, {"", false}}, {}, {}},
};

TEST_F(TableTest, ShowdownCascade) {
    for (const ShowdownCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<TeenPatti::PlayerPtr> players;
        for (std::size_t i = 0; i < c.seats.size(); ++i)
            players.push_back(seat(10 + static_cast<int>(i), c.seats[i].cards, c.seats[i].occupied, c.seats[i].mode));
        // CheckCards() rebuilds tempplay, so the group is read after it.
        EXPECT_EQ(table.CheckCards(players), ids(c.winners));
        std::vector<int> group;
        for (const auto& p : table.tempplay) group.push_back(p->PlayerID);
        EXPECT_EQ(group, ids(c.finalGroup));
    }
}

TEST_F(TableTest, SeatsThatSitOutAreNotEvaluated) {
    auto packed = seat(1, "AS AH AD", true, PlayerMode::Pack);
    auto empty = seat(2, "KS KH KD", false);
    auto playing = seat(3, "2S 3H 5D");
    auto other = seat(4, "9S 3C 4D");
    table.CheckCards({packed, empty, playing, other});
    // Rank 0 means not evaluated, although these two seats hold the best hands at the table.
    EXPECT_EQ(static_cast<int>(packed->MySpec), 0);
    EXPECT_EQ(static_cast<int>(empty->MySpec), 0);
    EXPECT_EQ(playing->MySpec, UserSpecificarion::HighCard);
    EXPECT_EQ(values(*packed), "35 35 35");
}

TEST_F(TableTest, BadSeatsAreRefusedBeforeAnythingChanges) {
    // A completed showdown comes first: its group of two must still be there after the refused
    // calls.
    table.CheckCards({seat(1, "AS AH AD"), seat(2, "2S 3H 5D")});
    ASSERT_EQ(table.tempplay.size(), 2u);
    // This valid seat stands before the bad one in both refused calls. Evaluating seats while
    // still checking them would give it a rank before the bad seat was reached.
    const auto fresh = seat(3, "KS KH KD");
    EXPECT_THROW(table.CheckCards({fresh, nullptr}), std::invalid_argument);
    EXPECT_THROW(table.CheckCards({fresh, seat(4, "QS JS")}), std::invalid_argument);
    EXPECT_EQ(table.tempplay.size(), 2u);
    EXPECT_EQ(static_cast<int>(fresh->MySpec), 0);
    // Seats that sit out need no hand at all.
    EXPECT_EQ(table.CheckCards({fresh, seat(5, "", false), seat(6, "", true, PlayerMode::Pack)}), std::vector<int>{3});
}

} // namespace
} // namespace teenpatti_test
