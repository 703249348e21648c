#pragma once
// The table's first evaluator, kept as it was as the reference that the
// table-driven evaluator is compared with: stable sorts over shared seat
// records, every rule computed card by card. Only the tests use it.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/teenpatti/Cards.h"
#include "game/teenpatti/Player.h"

namespace teenpatti_reference {

using namespace TeenPatti;

namespace detail {

constexpr int kAce = 35;

inline int suitNumber(const Cards& card) { return static_cast<int>(card.cardtype); }

inline void requireThreeCards(const Player& player, const char* operation) {
    if (player.Cards.size() != 3)
        throw std::invalid_argument(std::string(operation) + ": player " + std::to_string(player.PlayerID) + " holds " +
                                    std::to_string(player.Cards.size()) + " cards, not three");
    for (const CardsPtr& card : player.Cards)
        if (!card)
            throw std::invalid_argument(std::string(operation) + ": player " + std::to_string(player.PlayerID) +
                                        " holds a missing card");
}

inline bool sequenceShape(int high, int middle, int low) {
    if (high != kAce) return high == middle + 1 && middle == low + 1;
    return (middle == 3 && low == 2) || (middle == 13 && low == 12);
}

// Sorts `group` highest key first, keeping table order among equal keys.
template <class Key>
void sortHighestFirst(std::vector<PlayerPtr>& group, Key key) {
    std::stable_sort(group.begin(), group.end(),
                     [&](const PlayerPtr& a, const PlayerPtr& b) { return key(*a) > key(*b); });
}

// The first member of `group` and every later member whose key equals the
// first member's key.
template <class Key>
std::vector<PlayerPtr> levelWithFirst(const std::vector<PlayerPtr>& group, Key key) {
    std::vector<PlayerPtr> out{group.front()};
    const int first = key(*group.front());
    for (std::size_t i = 1; i < group.size(); ++i)
        if (key(*group[i]) == first) out.push_back(group[i]);
    return out;
}

// Sorts by `key` and keeps the members level with the best one.
template <class Key>
std::vector<PlayerPtr> bestBy(std::vector<PlayerPtr> group, Key key) {
    sortHighestFirst(group, key);
    return levelWithFirst(group, key);
}

inline auto cardValue(std::size_t k) {
    return [k](const Player& p) { return p.Cards[k]->cardvalue; };
}

inline std::vector<int> idsOf(const std::vector<PlayerPtr>& group) {
    std::vector<int> ids;
    ids.reserve(group.size());
    for (const PlayerPtr& p : group) ids.push_back(p->PlayerID);
    return ids;
}

} // namespace detail

using namespace detail;

struct ReferenceTable {
    std::vector<PlayerPtr> tempplay;

    bool CheckForColor(const std::vector<CardsPtr>& card) {
        if (card.size() < 3 || !card[0] || !card[1] || !card[2])
            throw std::invalid_argument("CheckForColor: needs three cards");
        return card[0]->cardtype == card[1]->cardtype && card[1]->cardtype == card[2]->cardtype;
    }

    void CheckSpecification(Player& player) {
        requireThreeCards(player, "CheckSpecification");
        std::vector<CardsPtr>& hand = player.Cards;

        if (hand[0]->cardvalue == hand[1]->cardvalue && hand[1]->cardvalue == hand[2]->cardvalue) {
            player.MySpec = UserSpecificarion::Trail;
            player.CardTotal = 3 * hand[0]->cardvalue;
            return;
        }

        std::stable_sort(hand.begin(), hand.end(),
                         [](const CardsPtr& a, const CardsPtr& b) { return a->cardvalue > b->cardvalue; });
        const int high = hand[0]->cardvalue;
        const int middle = hand[1]->cardvalue;
        const int low = hand[2]->cardvalue;
        const int suit = suitNumber(*hand[0]);
        const bool oneSuit = CheckForColor(hand);

        if (sequenceShape(high, middle, low)) {
            if (oneSuit) {
                player.MySpec = UserSpecificarion::PureSequence;
                player.CardTotal = high + middle + low + suit;
            } else {
                player.MySpec = UserSpecificarion::Sequence;
                player.CardTotal = high + middle + low;
                player.ColorTotal = suit;
            }
        } else if (oneSuit) {
            player.MySpec = UserSpecificarion::Color;
            player.CardTotal = high + middle + low + suit;
        } else if (high == middle || middle == low) {
            player.MySpec = UserSpecificarion::Pair;
            player.CardTotal = 2 * middle; // the paired value is always the middle card's
        } else {
            player.MySpec = UserSpecificarion::HighCard;
            player.CardTotal = high + middle + low;
        }
    }

    std::vector<int> CheckCards(const std::vector<PlayerPtr>& UIPlayerX) {
        // Check every contender before anything is written, so a bad seat leaves
        // the previous showdown's state as it was.
        std::vector<PlayerPtr> contenders;
        for (const PlayerPtr& p : UIPlayerX) {
            if (!p) throw std::invalid_argument("CheckCards: a seat of the table is missing");
            if (!p->PlayerStatus || p->Mode == PlayerMode::Pack) continue;
            requireThreeCards(*p, "CheckCards");
            contenders.push_back(p);
        }

        tempplay = std::move(contenders);
        for (const PlayerPtr& p : tempplay) CheckSpecification(*p);
        if (tempplay.empty()) return {};

        const auto rank = [](const Player& p) { return static_cast<int>(p.MySpec); };
        sortHighestFirst(tempplay, rank);
        if (tempplay.size() == 1 || tempplay[0]->MySpec != tempplay[1]->MySpec) return {tempplay[0]->PlayerID};

        const UserSpecificarion top = tempplay[0]->MySpec;
        switch (top) {
        case UserSpecificarion::HighCard: {
            // Every contender holds a high card; compare card by card.
            std::vector<PlayerPtr> group = bestBy(tempplay, cardValue(0));
            if (group.size() > 1) group = bestBy(group, cardValue(1));
            if (group.size() > 1) group = bestBy(group, cardValue(2));
            tempplay = group;
            return idsOf(tempplay);
        }
        case UserSpecificarion::Color: {
            std::vector<PlayerPtr> group = levelWithFirst(tempplay, rank);
            group = bestBy(group, cardValue(0));
            if (group.size() > 1) group = bestBy(group, cardValue(1));
            if (group.size() > 1) group = bestBy(group, cardValue(2));
            tempplay = group;
            return idsOf(tempplay);
        }
        default: {
            // Trail, pure sequence, sequence and pair: the highest total wins
            // alone, also when several share it.
            std::vector<PlayerPtr> group = levelWithFirst(tempplay, rank);
            sortHighestFirst(group, [](const Player& p) { return p.CardTotal; });
            tempplay = group;
            return {tempplay[0]->PlayerID};
        }
        }
    }
};

} // namespace teenpatti_reference
