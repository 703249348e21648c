// The deck, the deal and the seat panels of the Teen Patti table.
#include "game/teenpatti/CardsManage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/engine.h"
#include "game/teenpatti/HandTable.h"

namespace TeenPatti {

namespace {

constexpr std::size_t kDeckSize = 52;
constexpr std::size_t kHandSize = 3;

// Draws at most three cards, fewer if the hand or the panel is shorter. A missing card, image or
// picture leaves that sprite as it was instead of failing.
void showCards(const Player& player, const UIVIEW& view, const std::vector<engine::SpritePtr>& pictures) {
    const std::size_t shown = std::min({kHandSize, player.Cards.size(), view.VisibalCards.size()});
    for (std::size_t k = 0; k < shown; ++k) {
        const CardsPtr& card = player.Cards[k];
        engine::Image* picture = view.VisibalCards[k].get();
        if (!card || !picture || card->cardindex < 0 || static_cast<std::size_t>(card->cardindex) >= pictures.size())
            continue;
        picture->sprite = pictures[static_cast<std::size_t>(card->cardindex)];
    }
}

} // namespace

void CardsManage::onStart() { Instance = this; }

void CardsManage::onDestroy() {
    // onStart overwrites Instance without a check, so a table that has already been replaced must
    // not clear the newer reference.
    if (Instance.get() == this) Instance.reset();
}

// cardindex runs on across the suits: with 13 values each, Diamond gets 0 to 12, Heart 13 to 25,
// Spades 26 to 38 and Club 39 to 51. This order must match the pictures in UICards, not the
// numbers of CardType. Cards are appended, so a second call lengthens Deck.
void CardsManage::SetDeck() {
    int running = 0;
    for (CardType suit : {CardType::Diamond, CardType::Heart, CardType::Spades, CardType::Club})
        for (int value : cardval) {
            auto card = std::make_shared<Cards>();
            card->cardindex = running++;
            card->cardvalue = value;
            card->cardtype = suit;
            Deck.push_back(std::move(card));
        }
}

// Checks what the deal relies on and throws std::logic_error before any hand, picture or text
// changes, so a refused deal leaves the table as it was.
void CardsManage::checkDealable() const {
    const auto fail = [](const std::string& why) { throw std::logic_error("SuffleCards: " + why); };
    // A longer deck passes, but only its first 52 entries are checked and dealt.
    if (Deck.size() < kDeckSize) fail("the deck holds " + std::to_string(Deck.size()) + " cards, not 52");
    for (std::size_t i = 0; i < kDeckSize; ++i) {
        const CardsPtr& card = Deck[i];
        // fail throws, so the lines below never dereference a null card.
        if (!card) fail("deck card " + std::to_string(i) + " is missing");
        if (card->cardindex < 0 || static_cast<std::size_t>(card->cardindex) >= UICards.size())
            fail("no picture for card " + std::to_string(card->cardindex));
    }
    if (UIview.size() < UIPlayers.size())
        fail(std::to_string(UIPlayers.size()) + " seats but " + std::to_string(UIview.size()) + " panels");
    std::size_t occupied = 0;
    for (std::size_t i = 0; i < UIPlayers.size(); ++i) {
        if (!UIPlayers[i]) fail("seat " + std::to_string(i) + " is missing");
        const UIVIEW& view = UIview[i];
        // Texts are required even for unoccupied seats, because showResults writes to them too;
        // the pictures matter only for occupied ones.
        if (!view.WinStatus || !view.Userspec) fail("panel " + std::to_string(i) + " lacks its texts");
        if (!UIPlayers[i]->PlayerStatus) continue;
        ++occupied;
        if (view.VisibalCards.size() < kHandSize ||
            !std::all_of(view.VisibalCards.begin(), view.VisibalCards.begin() + kHandSize,
                         [](const engine::Ref<engine::Image>& picture) { return static_cast<bool>(picture); }))
            fail("panel " + std::to_string(i) + " lacks its three card pictures");
    }
    // At three cards a seat, 17 seats take 51 cards and pass, while 18 would need 54 and are
    // refused.
    if (occupied * kHandSize > kDeckSize)
        fail(std::to_string(occupied) + " occupied seats are more than one deck can deal");
}

void CardsManage::SuffleCards() {
    checkDealable();

    // Only the positions that are dealt are shuffled: they receive the cards
    // the full forward pass would give them with the same draws.
    std::size_t occupied = 0;
    for (const PlayerPtr& player : UIPlayers) occupied += player->PlayerStatus ? 1 : 0;
    std::array<CardIndex, kDeckSize> order{};
    for (std::size_t i = 0; i < kDeckSize; ++i) order[i] = static_cast<CardIndex>(i);
    engine::Random& random = engine::random();
    // order holds deck positions, so Deck itself keeps its order. With four occupied seats the
    // count passed is 12.
    dealFront(order.data(), static_cast<int>(occupied * kHandSize), random);
    TempDeck.clear();
    for (CardIndex i : order) TempDeck.push_back(Deck[i]);

    // Unoccupied seats get no cards and take no deck positions.
    std::size_t next = 0;
    for (std::size_t i = 0; i < UIPlayers.size(); ++i) {
        Player& player = *UIPlayers[i];
        // Cleared before the occupancy test, so a seat that has been vacated loses the hand of the
        // previous deal.
        player.Cards.clear();
        if (!player.PlayerStatus) continue;
        // next moves on only for occupied seats: with seats 0 and 2 occupied, seat 0 gets entries
        // 0 to 2 and seat 2 gets 3 to 5.
        player.Cards.assign(TempDeck.begin() + static_cast<std::ptrdiff_t>(next),
                            TempDeck.begin() + static_cast<std::ptrdiff_t>(next + kHandSize));
        showCards(player, UIview[i], UICards);
        next += kHandSize;
    }

    // Evaluates once all hands are dealt, because the winners' ids it returns decide the texts.
    showResults(CheckCards(UIPlayers));
    SortByOrder();
}

void CardsManage::showResults(const std::vector<int>& winners) {
    for (std::size_t i = 0; i < UIPlayers.size(); ++i) {
        const Player& player = *UIPlayers[i];
        const UIVIEW& view = UIview[i];
        // Winners are matched by PlayerID, not by seat index, and more than one seat can be
        // marked.
        const bool won = std::find(winners.begin(), winners.end(), player.PlayerID) != winners.end();
        std::string status = won ? "Win, " : "";
        // A seat without a hand (unoccupied) lists no card numbers.
        if (player.Cards.size() == kHandSize)
            status += std::to_string(player.Cards[0]->cardindex) + ", " + std::to_string(player.Cards[1]->cardindex) +
                      ", " + std::to_string(player.Cards[2]->cardindex);
        // A winner holding cards 4, 17 and 30 reads "Win, 4, 17, 30"; a loser's text has the
        // numbers alone.
        view.WinStatus->text = std::move(status);
        view.Userspec->text = player.PlayerStatus ? ToString(player.MySpec) : "";
    }
}

// Sorts nothing itself: it draws the occupied seats' pictures again, in the order their hands hold
// at this moment. It checks sizes and null seats on its own, so it does not depend on
// checkDealable.
void CardsManage::SortByOrder() {
    const std::size_t seats = std::min(UIPlayers.size(), UIview.size());
    for (std::size_t i = 0; i < seats; ++i)
        if (UIPlayers[i] && UIPlayers[i]->PlayerStatus) showCards(*UIPlayers[i], UIview[i], UICards);
}

} // namespace TeenPatti
