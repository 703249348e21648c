// Ranking of one hand and the showdown's tie-break cascade, answered by the
// plain-index rules of HandTable and written back onto the seat records.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "game/teenpatti/CardsManage.h"
#include "game/teenpatti/HandTable.h"

namespace TeenPatti {

namespace {

void requireThreeCards(const Player& player, const char* operation) {
    if (player.Cards.size() != 3)
        throw std::invalid_argument(std::string(operation) + ": player " + std::to_string(player.PlayerID) + " holds " +
                                    std::to_string(player.Cards.size()) + " cards, not three");
    for (const CardsPtr& card : player.Cards)
        if (!card)
            throw std::invalid_argument(std::string(operation) + ": player " + std::to_string(player.PlayerID) +
                                        " holds a missing card");
}

// True when the record is the deck card its index names.
bool isDeckCard(const Cards& card) {
    return card.cardindex >= 0 && card.cardindex < kDeckCards && card.cardvalue == valueOfCard(card.cardindex) &&
           card.cardtype == suitOfCard(card.cardindex);
}

} // namespace

bool CardsManage::CheckForColor(const std::vector<CardsPtr>& card) const {
    if (card.size() < 3 || !card[0] || !card[1] || !card[2])
        throw std::invalid_argument("CheckForColor: needs three cards");
    return card[0]->cardtype == card[1]->cardtype && card[1]->cardtype == card[2]->cardtype;
}

void CardsManage::CheckSpecification(Player& player) {
    requireThreeCards(player, "CheckSpecification");
    (void)evaluate(player);
}

std::uint32_t CardsManage::evaluate(Player& player) {
    std::vector<CardsPtr>& hand = player.Cards;
    const Cards &a = *hand[0], &b = *hand[1], &c = *hand[2];
    // Three distinct deck cards are looked up; any other records (a second
    // copy of a card, a card made up by hand) take the rule itself.
    const bool lookedUp = isDeckCard(a) && isDeckCard(b) && isDeckCard(c) && a.cardindex != b.cardindex &&
                          b.cardindex != c.cardindex && a.cardindex != c.cardindex;
    const HandValue value = lookedUp ? handValueOf(handEntry(static_cast<CardIndex>(a.cardindex),
                                                             static_cast<CardIndex>(b.cardindex),
                                                             static_cast<CardIndex>(c.cardindex)))
                                     : evaluateRule({a.cardvalue, b.cardvalue, c.cardvalue},
                                                    {a.cardtype, b.cardtype, c.cardtype});
    player.MySpec = value.rank;
    player.CardTotal = value.total;
    if (value.rank == UserSpecificarion::Sequence) player.ColorTotal = value.colorTotal;
    if (value.rank != UserSpecificarion::Trail) {
        // Put the hand in evaluated order with exchanges only.
        const auto order = evaluatedOrder({a.cardvalue, b.cardvalue, c.cardvalue});
        std::array<std::uint8_t, 3> at{0, 1, 2}; // which dealt card sits in each place
        for (std::size_t k = 0; k < 2; ++k) {
            std::size_t from = k;
            while (at[from] != order[k]) ++from;
            if (from != k) {
                std::swap(hand[k], hand[from]);
                std::swap(at[k], at[from]);
            }
        }
    }
    return value.strength;
}

std::vector<int> CardsManage::CheckCards(const std::vector<PlayerPtr>& UIPlayerX) {
    // Check every contender before anything is written, so a bad seat leaves
    // the previous showdown's state as it was.
    std::size_t count = 0;
    for (const PlayerPtr& p : UIPlayerX) {
        if (!p) throw std::invalid_argument("CheckCards: a seat of the table is missing");
        if (!p->PlayerStatus || p->Mode == PlayerMode::Pack) continue;
        requireThreeCards(*p, "CheckCards");
        ++count;
    }
    if (count > 0xffff) throw std::invalid_argument("CheckCards: more contenders than a table seats");

    contenders_.clear();
    strengths_.clear();
    for (const PlayerPtr& p : UIPlayerX)
        if (p->PlayerStatus && p->Mode != PlayerMode::Pack) {
            contenders_.push_back(p);
            strengths_.push_back(evaluate(*p));
        }
    order_.resize(count);
    const std::size_t won = showdownWinners(strengths_.data(), count, order_.data());
    std::vector<int> winners;
    winners.reserve(won);
    for (std::size_t i = 0; i < won; ++i) winners.push_back(contenders_[order_[i]]->PlayerID);

    const std::size_t group = showdownGroup(strengths_.data(), count, order_.data());
    tempplay.clear();
    for (std::size_t i = 0; i < group; ++i) tempplay.push_back(contenders_[order_[i]]);
    contenders_.clear();
    return winners;
}

} // namespace TeenPatti
