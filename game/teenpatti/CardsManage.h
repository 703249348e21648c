#pragma once
// The Teen Patti table: deals three cards to every occupied seat from a
// shuffled 52-card deck, ranks each hand, decides the winner (or the tied
// winners) with a fixed cascade of tie-breaks, and shows hands and results on
// the seat panels.
//
// Ranking of one hand (values sorted highest first, H >= M >= L, S the suit
// number of the highest card):
//   Trail         three equal values            total 3 x value (hand left unsorted)
//   PureSequence  sequence shape, one suit      total H + M + L + S
//   Sequence      sequence shape                total H + M + L (ColorTotal = S)
//   Color         one suit                      total H + M + L + S
//   Pair          H = M or M = L                total twice the paired value
//   HighCard      anything else                 total H + M + L
// Sequence shape: H = M + 1 = L + 2, or an ace on top of 3-2 or of K-Q.
//
// Showdown: the best rank wins alone. A shared top rank is settled by
// CardTotal (trail, sequences, pair: the first after sorting wins alone),
// or card by card from the highest (colour, high card: players level on all
// three values are all winners).
//
// Every sort here is stable, so contenders that compare equal keep table
// order: of two level trails, pairs or sequences the earlier seat wins, and
// tied winners are reported in table order.
//
// The answers come from HandTable: a precomputed table of the 22,100 hands
// and a showdown over plain strengths; the deal shuffles only the deck
// positions it deals.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "game/teenpatti/Cards.h"
#include "game/teenpatti/Player.h"
#include "game/teenpatti/UIVIEW.h"

namespace TeenPatti {

class CardsManage : public engine::Component {
    ENGINE_COMPONENT(CardsManage)
public:
    // ---- scene data ----
    // The 52 card pictures in deck order, indexed by cardindex.
    std::vector<engine::SpritePtr> UICards;
    // Not used by the evaluator.
    engine::SpritePtr BackCards;
    // The full deck, filled by SetDeck; a deal uses its first 52 cards.
    std::vector<CardsPtr> Deck;
    // Not used.
    std::vector<CardsPtr> PlayDeck;
    // The seats in table order, and their panels at the same indices.
    std::vector<PlayerPtr> UIPlayers;
    std::vector<UIVIEW> UIview;

    // Set when the component first becomes active.
    static inline engine::Ref<CardsManage> Instance;

    // ---- state ----
    // The deck of the current deal: the first 52 deck cards with the
    // positions the seats are dealt from shuffled.
    std::vector<CardsPtr> TempDeck;
    // The showdown's working list; afterwards, its final group of contenders.
    std::vector<PlayerPtr> tempplay;

    // Appends the 52 cards: diamonds, hearts, spades, clubs, each from 2 up
    // to the ace, cardindex counting from 0. Does not clear Deck first.
    void SetDeck();

    // One deal, showdown and display (the deal button's handler). Throws
    // std::logic_error, before changing anything, when the scene data cannot
    // carry a deal: fewer than 52 deck cards, a missing seat or panel, more
    // occupied seats than the deck can serve, or a picture missing for a card.
    void SuffleCards();

    // The PlayerIDs of the winners among the occupied seats not in Pack: one,
    // or several when tied. One contender wins alone; none gives no winner.
    // Throws std::invalid_argument for a missing seat or a contender whose
    // hand is not three cards.
    std::vector<int> CheckCards(const std::vector<PlayerPtr>& UIPlayerX);

    // Evaluates one hand: sorts it (unless a trail) and writes MySpec,
    // CardTotal and, for sequences, ColorTotal. Throws std::invalid_argument
    // unless the hand is three cards.
    void CheckSpecification(Player& player);

    // True when the first three cards share one suit. Throws
    // std::invalid_argument for fewer than three cards.
    bool CheckForColor(const std::vector<CardsPtr>& card) const;

    // Shows every occupied seat's cards in the hand's current order.
    void SortByOrder();

protected:
    void onStart() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    // Evaluates a hand of three present cards and returns its showdown strength.
    std::uint32_t evaluate(Player& player);
    void checkDealable() const;
    void showResults(const std::vector<int>& winners);

    std::array<int, 13> cardval{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 35};
    // Working space of the showdown, kept between deals so that a deal
    // allocates nothing once the table has run.
    std::vector<PlayerPtr> contenders_;
    std::vector<std::uint32_t> strengths_;
    std::vector<std::uint16_t> order_;
};

} // namespace TeenPatti
