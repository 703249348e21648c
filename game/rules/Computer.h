#pragma once
// The computer's choice of move, by level. Every level sees only what a
// player in its seat can know (SeatView: the board, its own hand, the match's
// rules); the cards it has not seen are the deck minus those.
//
// Each level lives in its own source: ComputerEasy.cpp, ComputerNormal.cpp,
// ComputerHard.cpp.
#include <array>
#include <optional>
#include <string_view>

#include "game/rules/Board.h"
#include "game/rules/MatchState.h"
#include "game/rules/Random.h"

namespace Zandri::rules {

enum class Level : std::uint8_t { Easy, Normal, Hard };

// "Easy", "Normal", "Hard".
std::string_view levelName(Level level);
// "easy" / "Easy" / "EASY" and so on; nothing for any other text.
std::optional<Level> parseLevel(std::string_view text);

struct Move {
    int handIndex = -1; // position of the card in the hand
    int cell = -1;      // an empty board cell
    friend constexpr bool operator==(const Move&, const Move&) = default;
};

struct SeatView {
    Board board;
    Hand hand; // in hand order; an empty entry is skipped but keeps its place
    MatchRules rules;
    int seat = 0;
};

SeatView viewOf(const MatchState& match, int seat);

// The cards a player holding `view.hand` has not seen: not on the board and
// not in the hand, in deck-index order. A seen card is known by its value and
// suit, whatever deck index it carries.
Pile unseenCards(const SeatView& view);

// One candidate of the greedy search: laying card `handIndex` on `cell`
// scores `points` (only candidates of 1 point or more are kept).
struct Candidate {
    int cell;
    int points;
    int handIndex;
};
// items[0 .. count) are set; the rest are left unwritten (a search runs
// often, so the list is not cleared).
struct Candidates {
    std::array<Candidate, kMaxHand * kCells> items;
    int count = 0;
};

// The one-move greedy search: every hand card on every empty cell in hand
// order then board order; the best-scoring candidate after sorting highest
// first (std::sort, as the match always did, so ties fall the same way), or,
// when nothing scores, a random hand card (first draw) on a random empty cell
// (second draw). Nothing when the hand or the board's empty cells are empty
// (no draw then). `sorted`, when given, receives the candidates sorted.
std::optional<Move> searchNormal(const Board& board, const Hand& hand, bool combo, RandomSource& random,
                                 Candidates* sorted = nullptr);

std::optional<Move> chooseEasy(const SeatView& view, RandomSource& random);
std::optional<Move> chooseNormal(const SeatView& view, RandomSource& random);
std::optional<Move> chooseHard(const SeatView& view, RandomSource& random);

// The move of the level, for the seat the view belongs to.
std::optional<Move> chooseMove(const SeatView& view, Level level, RandomSource& random);

} // namespace Zandri::rules
