/*
 * Runs a match as a cycle of turns. Setup lays the start cards and opens the first turn; a
 * placement or a time-out closes the open turn, and changeTurn deals to the next seat or finishes
 * once the board is full. The turnOpen flag links these steps, since placing, timing out and
 * taking a reward are all refused without it. Under Kept a card moves between pile and hand; under
 * Fresh a hand only copies the front of the pile, so the two rules remove and return cards
 * differently.
 */
#include "game/rules/MatchState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zandri::rules {

namespace {
// The rules' own generator is drawn from directly, without a virtual call per
// draw; any other source through its interface. The draws are the same.
template <class T>
void shuffleWith(T* first, int n, RandomSource& random) {
    if (Rng* own = dynamic_cast<Rng*>(&random)) shuffle(first, n, *own);
    else shuffle(first, n, random);
}

// The placement's line sum through the table of line tallies: the same sum
// and count as lineSum, without a branch per line (a placement's lines are
// as likely to be complete as not).
LineSum tallyLines(const Board& board, int cell, Card card) {
    const CellRuns& runs = runsThrough(cell);
    const int c = detail::kLineCode[card.value];
    unsigned tally = 0;
    bool odd = c == detail::kOddCode;
    for (std::uint8_t k = 0; k < runs.count; ++k) {
        const RunThrough& run = runs.through[k];
        const Card& a = board.at(run.other1);
        const Card& b = board.at(run.other2);
        const int ca = detail::kLineCode[a.value], cb = detail::kLineCode[b.value];
        odd = odd || ca == detail::kOddCode || cb == detail::kOddCode;
        // The suit flag is set only when both neighbours share the placed card's suit.
        tally += detail::kLineTally[detail::lineIndex(ca, cb, c, a.suit == card.suit && b.suit == card.suit)];
    }
    // One value outside the deck's makes the whole tally unusable, so every line is scored again
    // through the rank rules.
    if (odd) return lineSum(board, cell, card);
    // The tally packs two totals: the points in the bits below kLineCount, the number of lines
    // from kLineShift up.
    return LineSum{static_cast<int>(tally & (detail::kLineCount - 1u)), static_cast<int>(tally >> detail::kLineShift)};
}
} // namespace

MatchState MatchState::start(const MatchRules& rules, RandomSource& random) {
    if (rules.seats < kMinSeats || rules.seats > kMaxSeats)
        throw std::invalid_argument("a match has 2 to 4 seats, not " + std::to_string(rules.seats));
    MatchState m;
    m.rules = rules;
    // The order in which the card objects are made, then the pile's shuffle.
    std::array<std::uint8_t, kDeckSize> order{};
    for (int k = 0; k < kDeckSize; ++k) order[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    shuffleWith(order.data(), kDeckSize, random);
    for (std::uint8_t k : order) m.pile.push(deckCard(k));
    shuffleWith(m.pile.cards.data(), m.pile.count, random);
    for (int cell : kStartCells) {
        m.board.at(cell) = m.pile[0];
        m.pile.erase(0);
        ++m.onTable;
    }
    // The turn is still -1 here, so this opens seat 0's.
    m.changeTurn(random);
    return m;
}

const Hand& MatchState::currentHand() const {
    if (turn < 0 || turn >= rules.seats) throw std::logic_error("no seat has the turn");
    return hands[static_cast<std::size_t>(turn)];
}

PlaceOutcome MatchState::place(int handIndex, int cell) {
    if (!turnOpen || finished || turn < 0 || turn >= rules.seats || !isCell(cell) || !board.isEmpty(cell)) return {};
    Hand& hand = hands[static_cast<std::size_t>(turn)];
    if (handIndex < 0 || handIndex >= hand.size() || hand[handIndex].empty()) return {};
    // Copied, because erasing from the hand below shifts the later cards into this slot.
    const Card card = hand[handIndex];
    const LineSum lines = tallyLines(board, cell, card);
    const int points = turnPoints(lines.sum, lines.lines, rules.combo);
    board.at(cell) = card;
    ++onTable;
    hand.erase(handIndex);
    if (rules.hands == HandRule::Fresh) {
        // A Fresh hand holds copies, so the played card must leave the pile here or it could be
        // dealt again. The other cards never left the pile, and clearing the hands is enough to
        // return them.
        pile.erase(pile.find(card));
        for (Hand& h : hands) h.clear();
    }
    scores[static_cast<std::size_t>(turn)] += points;
    turnOpen = false;
    return PlaceOutcome{true, points, lines.lines};
}

bool MatchState::timeOut() {
    if (!turnOpen) return false;
    if (rules.hands == HandRule::Fresh)
        for (Hand& h : hands) h.clear();
    turnOpen = false;
    return true;
}

bool MatchState::changeTurn(RandomSource& random) {
    if (finished) return false;
    if (onTable >= kCells) {
        finished = true;
        turnOpen = false;
        return false;
    }
    turn = (turn + 1 >= rules.seats) ? 0 : turn + 1;
    Hand& hand = hands[static_cast<std::size_t>(turn)];
    shuffleWith(pile.cards.data(), pile.count, random);
    if (rules.hands == HandRule::Kept) {
        // Negative only for a hand above four: six cards give 4 - 6 = -2, and two are trimmed. Two
        // cards in hand and one in the pile give 1.
        const int n = std::min(pile.size(), kHandSize - hand.size());
        if (n < 0) {
            while (hand.size() > kHandSize) {
                pile.push(hand[hand.size() - 1]);
                hand.erase(hand.size() - 1);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                hand.push(pile[0]);
                pile.erase(0);
            }
        }
    } else {
        hand.clear();
        const int n = std::min(pile.size(), kHandSize);
        // The cards stay in the pile, which place relies on when it erases the played one.
        for (int k = 0; k < n; ++k) hand.push(pile[k]);
    }
    turnOpen = true;
    ++turnsOpened;
    return true;
}

int MatchState::takeReward() {
    if (!turnOpen || finished || rules.hands != HandRule::Kept || turn < 0) return 0;
    Hand& hand = hands[static_cast<std::size_t>(turn)];
    // At most four cards plus two fit the hand's capacity of six; a refused push would lose the
    // card erased from the pile.
    if (hand.size() > kHandSize) return 0;
    int dealt = 0;
    while (dealt < kRewardCards && !pile.empty()) {
        hand.push(pile[0]);
        pile.erase(0);
        ++dealt;
    }
    return dealt;
}

std::array<int, kMaxSeats> MatchState::ranking() const {
    // Seats not in play stay -1 at the end: two seats scoring 3 and 7 give 1, 0, -1, -1.
    std::array<int, kMaxSeats> seats{-1, -1, -1, -1};
    for (int s = 0; s < rules.seats; ++s) seats[static_cast<std::size_t>(s)] = s;
    std::stable_sort(seats.begin(), seats.begin() + rules.seats, [this](int a, int b) {
        return scores[static_cast<std::size_t>(a)] > scores[static_cast<std::size_t>(b)];
    });
    return seats;
}

} // namespace Zandri::rules
