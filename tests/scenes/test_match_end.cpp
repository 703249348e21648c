// The result board and the hand trim after a rewarded advertisement.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_unit_fixture.h"

namespace {

using namespace matchtest;

// Sets up matches by hand and checks what ShowWinnerScreen puts on the result board, and how a
// seat's hand is cut back to four cards when its turn comes round. The board tests write scores
// into UIPlayer by seat, call ShowWinnerScreen once and compare the rows, headline or places with
// the expected ones. Scores must be written before that call, since it sorts UIPlayer and an index
// then stops being a seat number. The trim test adds cards to a hand, empties the pile and lets
// ChangeTurn set off the trim.
struct Row {
    const char* name;
    const char* score;
};

struct BoardCase {
    const char* title;
    int players;
    std::vector<int> scores;
    std::vector<Row> rows;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title in failure
// messages; without it the struct would appear as raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.title; }

// MatchFixture is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class ResultBoard : public MatchFixture, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ResultBoard, RanksSeatsBestFirstKeepingSeatOrderOnTies) {
    const BoardCase& c = GetParam();
    startMatch({.ai = false, .players = c.players});
    for (int i = 0; i < c.players; ++i) {
        // The number and its label are both written, so they agree whichever of them the board
        // reads.
        zm().UIPlayer[i]->Score = c.scores[i];
        zm().UIPlayer[i]->txtPlayerScore->text = std::to_string(c.scores[i]);
    }
    zm().ShowWinnerScreen();
    EXPECT_TRUE(zm().GameCompletUI->activeSelf());
    const std::vector<engine::Ref<Zandri::WinScreenPlayer>>* rows[] = {&zm().WinPlayers2, &zm().WinPlayers3,
                                                                       &zm().WinPlayers4};
    const engine::Ref<engine::SceneObject>* boards[] = {&zm().Win2Player, &zm().Win3Player, &zm().Win4Player};
    for (int b = 0; b < 3; ++b) EXPECT_EQ((*boards[b])->activeSelf(), b + 2 == c.players);
    // Row lists are indexed by players - 2, so a case may have two to four players only: three
    // players use rows[1], which is WinPlayers3.
    const auto& shown = *rows[c.players - 2];
    ASSERT_EQ(shown.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shown[i]->Parent->activeSelf());
        EXPECT_EQ(shown[i]->txtName->text, c.rows[i].name);
        EXPECT_EQ(shown[i]->txtScore->text, c.rows[i].score);
    }
    EXPECT_EQ(zm().UIPlayer[0]->txtPlayerName->text, c.rows[0].name); // the list stays sorted
}

// For {50, 50, 10, 70} seat 3 leads, seats 0 and 1 keep their order at 50 and seat 2 comes last;
// names count from 1, hence Player 4, 1, 2, 3. Titles become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultBoard,
    ::testing::Values(
        BoardCase{"second_seat_wins", 2, {120, 150}, {{"Player 2", "150"}, {"Player 1", "120"}}},
        BoardCase{"tie_at_zero", 2, {0, 0}, {{"Player 1", "0"}, {"Player 2", "0"}}},
        BoardCase{"third_seat_wins", 3, {10, 20, 90}, {{"Player 3", "90"}, {"Player 2", "20"}, {"Player 1", "10"}}},
        BoardCase{"four_with_tie",
                  4,
                  {50, 50, 10, 70},
                  {{"Player 4", "70"}, {"Player 1", "50"}, {"Player 2", "50"}, {"Player 3", "10"}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.title); });

// The computer sits in seat 1, and its 40 points have to lift it to the top row for WinPlayers2[0]
// to be its row.
TEST_F(MatchFixture, ResultBoardShowsTheComputerByName) {
    startMatch({.ai = true});
    zm().UIPlayer[1]->Score = 40;
    zm().UIPlayer[1]->txtPlayerScore->text = "40";
    zm().ShowWinnerScreen();
    EXPECT_EQ(zm().WinPlayers2[0]->txtName->text, "AI");
    EXPECT_EQ(zm().WinPlayers2[0]->ProfilePic->sprite, zm().PlayerSp[1]);
}

// The number of players is the length of scores. A place is one more than the number of strictly
// higher scores, so sorted scores 70, 50, 50, 10 give places 1, 2, 2, 4.
struct HeadlineCase {
    const char* title;
    bool computer;
    std::vector<int> scores; // per seat
    const char* headline;
    std::vector<std::string> places; // of the rows, best first
};

void PrintTo(const HeadlineCase& c, std::ostream* os) { *os << c.title; }

class WinnerHeadline : public MatchFixture, public ::testing::WithParamInterface<HeadlineCase> {};

TEST_P(WinnerHeadline, NamesTheWinnerOrADrawAndSharesPlacesOnEqualScores) {
    const HeadlineCase& c = GetParam();
    const int players = static_cast<int>(c.scores.size());
    startMatch({.ai = c.computer, .players = players});
    for (int i = 0; i < players; ++i) {
        zm().UIPlayer[i]->Score = c.scores[i];
        zm().UIPlayer[i]->txtPlayerScore->text = std::to_string(c.scores[i]);
    }
    zm().ShowWinnerScreen();
    EXPECT_EQ(zm().txtWinner->text, c.headline);
    const auto* rows = players == 2 ? &zm().WinPlayers2 : players == 3 ? &zm().WinPlayers3 : &zm().WinPlayers4;
    std::vector<std::string> places;
    for (int i = 0; i < players; ++i) places.push_back((*rows)[i]->txtPlace->text);
    EXPECT_EQ(places, c.places);
}

// Only a tie for the highest score makes a draw: {70, 30, 70, 30} is one, while {50, 50, 10, 70}
// still names Player 4 although second place is shared.
INSTANTIATE_TEST_SUITE_P(
    Results, WinnerHeadline,
    ::testing::Values(HeadlineCase{"human_wins", true, {300, 120}, "You win!", {"1", "2"}},
                      HeadlineCase{"computer_wins", true, {120, 300}, "The computer wins", {"1", "2"}},
                      HeadlineCase{"draw_against_the_computer", true, {200, 200}, "Draw", {"1", "1"}},
                      HeadlineCase{"two_people", false, {90, 40}, "Player 1 wins", {"1", "2"}},
                      HeadlineCase{"third_of_three", false, {10, 20, 90}, "Player 3 wins", {"1", "2", "3"}},
                      HeadlineCase{
                          "four_with_a_shared_second", false, {50, 50, 10, 70}, "Player 4 wins", {"1", "2", "2", "4"}},
                      HeadlineCase{"four_with_a_shared_first", false, {70, 30, 70, 30}, "Draw", {"1", "1", "3", "3"}},
                      HeadlineCase{"all_at_zero", false, {0, 0, 0}, "Draw", {"1", "1", "1"}}),
    [](const auto& param) { return std::string(param.param.title); });

// The removed count is what exceeds four when the turn opens: four dealt plus two extra makes 6
// and removes 2; with one original placed the hand holds 5 and loses 1.
struct TrimCase {
    const char* title;
    bool placeAnOriginal; // the player placed one of the first four cards
    int removed;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.title; }

class RewardHandTrim : public MatchFixture, public ::testing::WithParamInterface<TrimCase> {
protected:
    // Searches the engine's whole log for the exact text, so an expected count of 1 also means
    // that the message did not appear earlier in the match.
    int countLog(const std::string& text) {
        auto entries = eng.log().entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.text == text; }));
    }
};

TEST_P(RewardHandTrim, NextTurnOfTheSeatCutsTheHandBackToFour) {
    const TrimCase& c = GetParam();
    startMatch({.ai = true});
    auto originals = handCards(0);
    ASSERT_EQ(originals.size(), 4u);
    // Two extra cards from the front of the pile, as the reward deals them.
    std::vector<DraggingCard*> extra;
    // Each pass takes the current front card and erases it from the pile, which makes extra[1] the
    // card added last.
    for (int k = 0; k < 2; ++k) {
        DraggingCard* dc = zm().LocalDeckCard.front().get();
        dc->gameObject().setParent(&hand(0), true);
        zm().LocalDeckCard.erase(zm().LocalDeckCard.begin());
        extra.push_back(dc);
    }
    if (c.placeAnOriginal) originals[1]->gameObject().setParent(&board.cells[45]->gameObject(), true);
    // With the pile emptied first, whatever LocalDeckCard holds after the turn change was put
    // there by the trim, so its size can be compared with the removed count.
    drainPile();
    // Seat 1 is made current so that ChangeTurn in this two-seat match wraps round to seat 0.
    zm().CurrentTurn = 1;
    zm().ChangeTurn(); // seat 0's next turn
    ASSERT_EQ(zm().CurrentTurn, 0);
    EXPECT_EQ(hand(0).childCount(), 4u);
    EXPECT_EQ(countLog("After Ads"), 1);
    EXPECT_EQ(countLog("Remove_Cards_After_Reward_AD"), c.removed);
    // The most recently added cards go back, to the end of the pile.
    ASSERT_EQ(zm().LocalDeckCard.size(), static_cast<std::size_t>(c.removed));
    EXPECT_EQ(zm().LocalDeckCard.front().get(), extra[1]);
    EXPECT_EQ(extra[1]->gameObject().parent(), zm().DragParent.get());
    EXPECT_EQ(extra[1]->gameObject().localPosition(), engine::Vec3(0, 0, 0));
    // The trim starts from the last card added, so extra[1] goes in both cases. The first extra
    // card stays only when a placed original has already made room for it.
    EXPECT_EQ(extra[0]->gameObject().parent() == &hand(0), c.placeAnOriginal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardHandTrim,
                         ::testing::Values(TrimCase{"both_extra_cards_kept", false, 2},
                                           TrimCase{"an_original_placed", true, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.title); });

TEST_F(MatchFixture, TrimLeavesAHandOfFourAlone) {
    startMatch({.ai = true});
    // Four is the boundary: a hand of exactly that size has nothing above the limit to give back.
    zm().Remove_Cards_After_Reward_AD(0);
    EXPECT_EQ(hand(0).childCount(), 4u);
    zm().Remove_Cards_After_Reward_AD(7); // no such seat: logged, nothing happens
    EXPECT_EQ(hand(0).childCount(), 4u);
}

} // namespace
