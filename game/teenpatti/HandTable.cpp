#include "game/teenpatti/HandTable.h"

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

constexpr HandValue rule(std::array<int, 3> values, std::array<CardType, 3> suits) {
    HandValue v;
    if (values[0] == values[1] && values[1] == values[2]) {
        v.rank = UserSpecificarion::Trail;
        v.total = 3 * values[0];
        v.strength = static_cast<std::uint32_t>(v.rank) << 18 | static_cast<std::uint32_t>(v.total);
        return v;
    }
    // Highest first; which of two equal cards comes first does not matter to
    // anything computed here.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (values[i + 1] > values[i]) {
                std::swap(values[i], values[i + 1]);
                std::swap(suits[i], suits[i + 1]);
            }
    const int high = values[0], middle = values[1], low = values[2];
    const int suit = static_cast<int>(suits[0]);
    const bool oneSuit = suits[0] == suits[1] && suits[1] == suits[2];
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
        v.total = 2 * middle;  // the paired value is always the middle card's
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

constexpr std::array<std::uint16_t, kDeckCards> kChoose3 = [] {
    std::array<std::uint16_t, kDeckCards> t{};
    for (int c = 0; c < kDeckCards; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(c * (c - 1) * (c - 2) / 6);
    return t;
}();
constexpr std::array<std::uint16_t, kDeckCards> kChoose2 = [] {
    std::array<std::uint16_t, kDeckCards> t{};
    for (int b = 0; b < kDeckCards; ++b) t[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(b * (b - 1) / 2);
    return t;
}();

// Every hand of the deck, indexed by its positions a < b < c; built on first
// use (a fraction of a millisecond), too large for the compiler to fold.
const std::array<std::uint32_t, kHandCount>& hands() {
    static const std::array<std::uint32_t, kHandCount> table = [] {
    std::array<std::uint32_t, kHandCount> t{};
    for (int c = 2; c < kDeckCards; ++c)
        for (int b = 1; b < c; ++b)
            for (int a = 0; a < b; ++a)
                t[static_cast<std::size_t>(kChoose3[static_cast<std::size_t>(c)] +
                                           kChoose2[static_cast<std::size_t>(b)] + a)] =
                    pack(rule({valueOfCard(a), valueOfCard(b), valueOfCard(c)},
                              {suitOfCard(a), suitOfCard(b), suitOfCard(c)}));
    return t;
    }();
    return table;
}

// 2^64 mod span for every span a deal draws with: multiply-shift draws whose
// low word falls below it are rejected, which leaves every result equally
// likely.
constexpr std::array<std::uint64_t, kDeckCards + 1> kRejectBelow = [] {
    std::array<std::uint64_t, kDeckCards + 1> t{};
    for (std::uint64_t s = 1; s <= kDeckCards; ++s) t[s] = (0 - s) % s;
    return t;
}();

} // namespace

HandValue evaluateRule(const std::array<int, 3>& values, const std::array<CardType, 3>& suits) {
    return rule(values, suits);
}

std::uint32_t handEntry(CardIndex a, CardIndex b, CardIndex c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
    return hands()[static_cast<std::size_t>(kChoose3[c] + kChoose2[b] + a)];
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

ShowdownOutcome showdown(const std::uint32_t* strengths, std::size_t count, std::uint16_t* order) {
    if (count == 0) return {};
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
    if (count == 1 || (strengths[order[1]] >> 18) != top) return {count, 1};

    std::size_t level = 2;  // contenders of the top rank
    while (level < count && (strengths[order[level]] >> 18) == top) ++level;
    const auto rank = static_cast<UserSpecificarion>(top);
    if (rank == UserSpecificarion::Color || rank == UserSpecificarion::HighCard) {
        // Card by card: every contender level with the best on all three
        // values wins, in table order.
        std::uint32_t best = 0;
        for (std::size_t i = 0; i < level; ++i) best = strengths[order[i]] > best ? strengths[order[i]] : best;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < level; ++i)
            if (strengths[order[i]] == best) order[kept++] = order[i];
        return {kept, kept};
    }
    // By total, highest first, table order among equal totals; the first wins alone.
    for (std::size_t i = 1; i < level; ++i) {
        const std::uint16_t moving = order[i];
        std::size_t at = i;
        while (at > 0 && strengths[order[at - 1]] < strengths[moving]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = moving;
    }
    return {level, 1};
}

std::uint32_t drawBelow(engine::Random& random, std::uint32_t span) {
    if (span == 0 || span > kDeckCards)
        throw std::invalid_argument("drawBelow: span " + std::to_string(span) + " is not 1 to 52");
    if (span == 1) return 0;
    for (;;) {
        // The 70-bit product of the 64-bit draw and the span, in two halves.
        const std::uint64_t r = random.next();
        const std::uint64_t lowPart = (r & 0xffffffffu) * span;
        const std::uint64_t highPart = (r >> 32) * span + (lowPart >> 32);
        const std::uint64_t lowWord = highPart << 32 | (lowPart & 0xffffffffu);
        if (lowWord >= kRejectBelow[span]) return static_cast<std::uint32_t>(highPart >> 32);
    }
}

} // namespace TeenPatti
