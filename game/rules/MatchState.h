#pragma once
// The state of one match and the moves on it, as plain values: copying a
// MatchState (a few hundred bytes, no pointers) gives an independent match.
//
//     Rng rng(seed);
//     MatchState m = MatchState::start({.seats = 2}, rng);   // seat 0's turn is open
//     while (!m.finished) {
//         if (auto move = chooseMove(viewOf(m, m.turn), Level::Normal, rng))
//             m.place(move->handIndex, move->cell);
//         else
//             m.timeOut();
//         m.changeTurn(rng);
//     }
#include <array>
#include <cstdint>

#include "game/rules/Board.h"
#include "game/rules/Card.h"
#include "game/rules/Random.h"
#include "game/rules/Scoring.h"

namespace Zandri::rules {

inline constexpr int kMinSeats = 2;
inline constexpr int kMaxSeats = 4;
inline constexpr int kHandSize = 4;
inline constexpr int kRewardCards = 2;
inline constexpr int kMaxHand = kHandSize + kRewardCards;

// How hands are dealt. Kept: hands persist from turn to turn and the current
// seat is topped up to four from the pile (against the computer). Fresh: the
// pile holds every card not on the board, the current seat is dealt the first
// four after a shuffle, and every placement or time-out returns all hands
// (multi-player on one device).
enum class HandRule : std::uint8_t { Kept, Fresh };

struct MatchRules {
    int seats = 2;
    bool combo = true;
    HandRule hands = HandRule::Kept;
    friend constexpr bool operator==(const MatchRules&, const MatchRules&) = default;
};

// A fixed-capacity list of cards in order; `cards[count ..)` are unused.
template <int Capacity>
struct CardList {
    std::array<Card, Capacity> cards{};
    std::uint8_t count = 0;

    constexpr int size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr const Card& operator[](int i) const { return cards[static_cast<std::size_t>(i)]; }
    constexpr const Card* begin() const { return cards.data(); }
    constexpr const Card* end() const { return cards.data() + count; }
    // Appends; false (nothing changes) when full.
    constexpr bool push(Card c) {
        if (count >= Capacity) return false;
        cards[count++] = c;
        return true;
    }
    // Removes entry i keeping the order of the rest; false when out of range.
    constexpr bool erase(int i) {
        if (i < 0 || i >= count) return false;
        for (int k = i; k + 1 < count; ++k) cards[static_cast<std::size_t>(k)] = cards[static_cast<std::size_t>(k) + 1];
        cards[--count] = Card{};
        return true;
    }
    constexpr int find(Card c) const {
        for (int k = 0; k < count; ++k)
            if (cards[static_cast<std::size_t>(k)] == c) return k;
        return -1;
    }
    constexpr void clear() {
        cards.fill(Card{});
        count = 0;
    }
    friend constexpr bool operator==(const CardList&, const CardList&) = default;
};

using Hand = CardList<kMaxHand>;
using Pile = CardList<kDeckSize>;

struct PlaceOutcome {
    bool accepted = false;
    int points = 0; // what the placing seat gained
    int lines = 0;  // scoring lines completed
};

struct MatchState {
    MatchRules rules;
    Board board;
    std::array<Hand, kMaxSeats> hands{};
    // Kept hands: the undealt cards, next first. Fresh hands: every card not
    // on the board (the current hand is its first entries).
    Pile pile;
    std::array<std::int32_t, kMaxSeats> scores{};
    int turn = -1; // seat whose turn it is; -1 before the first turn
    int turnsOpened = 0;
    int onTable = 0;       // cards on the board
    bool turnOpen = false; // a placement is taken now
    bool finished = false; // the board is full

    // A new match as the match scene sets it up: the deck's order shuffled,
    // the pile shuffled, start cards on cells 9, 10, 16 and 17, then the first
    // turn opened (seat 0 dealt). Throws std::invalid_argument for a seat
    // count outside 2..4.
    static MatchState start(const MatchRules& rules, RandomSource& random);

    const Hand& currentHand() const;

    // Lays card `handIndex` of the current hand on the empty `cell`, credits
    // the points to the current seat and closes the turn. Refused (nothing
    // changes, accepted false) when no turn is open, the index is not a card of
    // the hand or the cell is not an empty cell of the board.
    PlaceOutcome place(int handIndex, int cell);
    // The turn runs out without a placement: closes it (Fresh: every hand goes
    // back to the pile). False when no turn is open.
    bool timeOut();
    // Opens the next seat's turn and deals it (Kept: a hand of five or six
    // cards is trimmed back to four instead, the last cards returning to the
    // end of the pile), or, when every cell holds a card, finishes the match.
    // Returns whether a turn opened.
    bool changeTurn(RandomSource& random);
    // The rewarded extra cards: up to two cards from the front of the pile
    // join the current hand. Only with kept hands, while a turn is open and
    // the hand holds at most four cards; returns how many were dealt.
    int takeReward();

    // Seats in play, best score first; equal scores keep seat order.
    std::array<int, kMaxSeats> ranking() const;

    friend bool operator==(const MatchState&, const MatchState&) = default;
};

} // namespace Zandri::rules
