#include "game/teenpatti/HandTable.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

#include "engine/random.h"

namespace TeenPatti {

namespace {

constexpr int kAce = 35;

// Entry layout: bits 0-2 the sequence's top suit, 3-9 the total, 10-27 the
// tie-break key, 28-30 the rank; the top 21 bits are the strength.
constexpr std::uint32_t pack(const HandValue& v) {
    return v.strength << 10 | static_cast<std::uint32_t>(v.total) << 3 | static_cast<std::uint32_t>(v.colorTotal);
}

constexpr HandValue rule(int v0, int v1, int v2, CardType s0, CardType s1, CardType s2) {
    HandValue v;
    if (v0 == v1 && v1 == v2) {
        v.rank = UserSpecificarion::Trail;
        v.total = 3 * v0;
        v.strength = static_cast<std::uint32_t>(v.rank) << 18 | static_cast<std::uint32_t>(v.total);
        return v;
    }
    const int high = v0 > v1 ? (v0 > v2 ? v0 : v2) : (v1 > v2 ? v1 : v2);
    const int low = v0 < v1 ? (v0 < v2 ? v0 : v2) : (v1 < v2 ? v1 : v2);
    const int middle = v0 + v1 + v2 - high - low;
    // The suit of the highest card; where two share the highest value only a
    // pair can result, whose total has no suit in it.
    const int suit = static_cast<int>(v0 == high ? s0 : v1 == high ? s1 : s2);
    const bool oneSuit = s0 == s1 && s1 == s2;
    const bool sequence = high != kAce ? high == middle + 1 && middle == low + 1
                                       : (middle == 3 && low == 2) || (middle == 13 && low == 12);
    bool byCards = false;
    if (sequence && oneSuit) {
        v.rank = UserSpecificarion::PureSequence;
        v.total = high + middle + low + suit;
    } else if (sequence) {
        v.rank = UserSpecificarion::Sequence;
        v.total = high + middle + low;
        v.colorTotal = suit;
    } else if (oneSuit) {
        v.rank = UserSpecificarion::Color;
        v.total = high + middle + low + suit;
        byCards = true;
    } else if (high == middle || middle == low) {
        v.rank = UserSpecificarion::Pair;
        v.total = 2 * middle; // the paired value is always the middle card's
    } else {
        v.rank = UserSpecificarion::HighCard;
        v.total = high + middle + low;
        byCards = true;
    }
    const std::uint32_t tie = byCards ? static_cast<std::uint32_t>(high << 12 | middle << 6 | low)
                                      : static_cast<std::uint32_t>(v.total);
    v.strength = static_cast<std::uint32_t>(v.rank) << 18 | tie;
    return v;
}

constexpr HandList buildHandList() {
    HandList t{};
    int at = 0;
    for (int c = 2; c < kDeckCards; ++c)
        for (int b = 1; b < c; ++b)
            for (int a = 0; a < b; ++a)
                t.entry[at++] = pack(
                    rule(valueOfCard(a), valueOfCard(b), valueOfCard(c), suitOfCard(a), suitOfCard(b), suitOfCard(c)));
    return t;
}

} // namespace

// Built by the compiler: no start-up work, no first-use guard.
constinit const HandList kHandList = buildHandList();

namespace {

// Every strength (rank above bit 18) stays below the pure sequence's suit mask.
static_assert(std::uint32_t{7} << 18 < std::uint32_t{1} << detail::kSuitMaskShift);

constexpr detail::StrengthList buildStrengthList() {
    detail::StrengthList t{};
    constexpr CardType oneSuit = CardType::Diamond;
    for (int a = 0; a < detail::kValuePlaces; ++a)
        for (int b = 0; b < detail::kValuePlaces; ++b)
            for (int c = 0; c < detail::kValuePlaces; ++c) {
                const int va = valueOfCard(a), vb = valueOfCard(b), vc = valueOfCard(c);
                const std::size_t at = static_cast<std::size_t>(
                    ((a * detail::kValuePlaces + b) * detail::kValuePlaces + c) * 2);
                t.entry[at] = rule(va, vb, vc, CardType::Diamond, CardType::Heart, CardType::Spades).strength;
                const HandValue same = rule(va, vb, vc, oneSuit, oneSuit, oneSuit);
                t.entry[at + 1] = same.rank == UserSpecificarion::PureSequence
                                      ? (same.strength - static_cast<std::uint32_t>(oneSuit)) | detail::kAddsSuit
                                      : same.strength;
            }
    return t;
}

} // namespace

constinit const detail::StrengthList detail::kStrengthByValues = buildStrengthList();

namespace {

bool decidedByCards(std::uint32_t strength) {
    const auto rank = rankOfStrength(strength);
    return rank == UserSpecificarion::Color || rank == UserSpecificarion::HighCard;
}

} // namespace

HandValue evaluateRule(const std::array<int, 3>& values, const std::array<CardType, 3>& suits) {
    return rule(values[0], values[1], values[2], suits[0], suits[1], suits[2]);
}

HandValue handValueOf(std::uint32_t entry) {
    HandValue v;
    v.strength = strengthOf(entry);
    v.rank = rankOfStrength(v.strength);
    v.total = static_cast<int>(entry >> 3 & 0x7f);
    v.colorTotal = static_cast<int>(entry & 0x7);
    return v;
}

std::array<std::uint8_t, 3> evaluatedOrder(const std::array<int, 3>& values) {
    std::array<std::uint8_t, 3> order{0, 1, 2};
    if (values[0] == values[1] && values[1] == values[2]) return order;
    // A stable sort of three, highest first: an exchange only where the later
    // card is strictly higher.
    auto v = [&](int k) { return values[order[static_cast<std::size_t>(k)]]; };
    if (v(1) > v(0)) std::swap(order[0], order[1]);
    if (v(2) > v(1)) std::swap(order[1], order[2]);
    if (v(1) > v(0)) std::swap(order[0], order[1]);
    return order;
}

void detail::drawSpanError(std::uint32_t span) {
    throw std::invalid_argument("drawBelow: span " + std::to_string(span) + " is not 1 to 52");
}

std::size_t showdownGroup(const std::uint32_t* strengths, std::size_t count, std::uint16_t* order) {
    if (count == 0) return 0;
    // Contenders by rank, highest first, table order among equal ranks (an
    // insertion sort: tables are small).
    for (std::size_t i = 0; i < count; ++i) {
        const auto rank = strengths[i] >> 18;
        std::size_t at = i;
        while (at > 0 && (strengths[order[at - 1]] >> 18) < rank) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = static_cast<std::uint16_t>(i);
    }
    const auto top = strengths[order[0]] >> 18;
    if (count == 1 || (strengths[order[1]] >> 18) != top) return count;

    std::size_t level = 2; // contenders of the top rank
    while (level < count && (strengths[order[level]] >> 18) == top) ++level;
    if (decidedByCards(strengths[order[0]])) {
        // The contenders level with the best on all three values, table order.
        std::uint32_t best = 0;
        for (std::size_t i = 0; i < level; ++i) best = strengths[order[i]] > best ? strengths[order[i]] : best;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < level; ++i)
            if (strengths[order[i]] == best) order[kept++] = order[i];
        return kept;
    }
    // The whole top rank by total, highest first, table order among equals.
    for (std::size_t i = 1; i < level; ++i) {
        const std::uint16_t moving = order[i];
        std::size_t at = i;
        while (at > 0 && strengths[order[at - 1]] < strengths[moving]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = moving;
    }
    return level;
}

} // namespace TeenPatti
