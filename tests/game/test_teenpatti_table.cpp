// The table-driven evaluator against the table's first evaluator: every hand
// in every dealt order, and random showdowns of two to six seats. Set
// ZANDRI_TEENPATTI_DEALS to compare more deals (a million is a few seconds in
// an optimised build).
#include <algorithm>
#include <cmath>
#include <array>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>

#include "game/teenpatti/HandTable.h"
#include "teenpatti_reference.h"
#include "teenpatti_fixture.h"

namespace teenpatti_test {
namespace {

using TeenPatti::CardsPtr;
using TeenPatti::Player;
using TeenPatti::PlayerPtr;

std::vector<int> cardIndices(const Player& p) {
    std::vector<int> out;
    for (const auto& c : p.Cards) out.push_back(c->cardindex);
    return out;
}

// The fields an evaluation writes, and the order it leaves the cards in.
void expectSameEvaluation(const Player& got, const Player& want) {
    EXPECT_EQ(got.MySpec, want.MySpec);
    EXPECT_EQ(got.CardTotal, want.CardTotal);
    EXPECT_EQ(got.ColorTotal, want.ColorTotal);
    EXPECT_EQ(cardIndices(got), cardIndices(want));
}

TEST_F(TableTest, EveryHandInEveryDealtOrderIsEvaluatedAsByTheFirstEvaluator) {
    table.SetDeck();
    teenpatti_reference::ReferenceTable reference;
    int compared = 0;
    for (std::size_t i = 0; i < 52; ++i)
        for (std::size_t j = i + 1; j < 52; ++j)
            for (std::size_t k = j + 1; k < 52; ++k) {
                std::array<CardsPtr, 3> dealt{table.Deck[i], table.Deck[j], table.Deck[k]};
                std::sort(dealt.begin(), dealt.end()); // by address, where the permutations start
                do {
                    Player got, want;
                    got.Cards.assign(dealt.begin(), dealt.end());
                    want.Cards = got.Cards;
                    table.CheckSpecification(got);
                    reference.CheckSpecification(want);
                    ASSERT_NO_FATAL_FAILURE(expectSameEvaluation(got, want));
                    if (testing::Test::HasFailure()) return;
                    ++compared;
                } while (std::next_permutation(dealt.begin(), dealt.end()));
            }
    EXPECT_EQ(compared, 6 * TeenPatti::kHandCount);
}

TEST(TeenPattiTable, StrengthByValuesIsTheHandTablesForEveryHandInEveryOrder) {
    int compared = 0;
    for (int i = 0; i < 52; ++i)
        for (int j = i + 1; j < 52; ++j)
            for (int k = j + 1; k < 52; ++k) {
                std::array<TeenPatti::CardIndex, 3> h{static_cast<TeenPatti::CardIndex>(i),
                                                      static_cast<TeenPatti::CardIndex>(j),
                                                      static_cast<TeenPatti::CardIndex>(k)};
                const std::uint32_t want = TeenPatti::strengthOf(TeenPatti::handEntry(h[0], h[1], h[2]));
                do {
                    ASSERT_EQ(TeenPatti::handStrength(h[0], h[1], h[2]), want) << i << " " << j << " " << k;
                    ++compared;
                } while (std::next_permutation(h.begin(), h.end()));
            }
    EXPECT_EQ(compared, 6 * TeenPatti::kHandCount);
}

TEST_F(TableTest, RecordsThatAreNoDeckCardAreEvaluatedByTheRule) {
    // A second copy of a card, and a card whose fields disagree with its index.
    const struct {
        const char* what;
        std::vector<CardsPtr> cards;
    } cases[] = {
        {"the same ace three times", {card("AS"), card("AS"), card("AS")}},
        {"a pair of one card", {card("KD"), card("KD"), card("2C")}},
        {"a made-up value",
         [] {
             auto odd = card("5H");
             odd->cardvalue = 6; // now 6-7-8 of hearts by value
             return std::vector<CardsPtr>{odd, card("7H"), card("8H")};
         }()},
    };
    teenpatti_reference::ReferenceTable reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player got, want;
        got.Cards = c.cards;
        want.Cards = c.cards;
        table.CheckSpecification(got);
        reference.CheckSpecification(want);
        expectSameEvaluation(got, want);
    }
}

int dealsToCompare() {
    if (const char* env = std::getenv("ZANDRI_TEENPATTI_DEALS")) return std::max(1, std::atoi(env));
    return 20000;
}

TEST_F(TableTest, RandomShowdownsPickTheSameWinnersGroupsAndOrdersAsTheFirstEvaluator) {
    table.SetDeck();
    teenpatti_reference::ReferenceTable reference;
    std::mt19937_64 gen(2024);
    std::vector<CardsPtr> deck = table.Deck;
    const int deals = dealsToCompare();
    for (int deal = 0; deal < deals; ++deal) {
        std::shuffle(deck.begin(), deck.end(), gen);
        const std::size_t seats = 2 + gen() % 5;
        std::vector<PlayerPtr> got, want;
        for (std::size_t s = 0; s < seats; ++s) {
            auto p = std::make_shared<Player>();
            p->PlayerID = static_cast<int>(100 + s);
            p->PlayerStatus = gen() % 8 != 0;
            p->Mode = gen() % 8 == 0 ? PlayerMode::Pack : PlayerMode::Blind;
            p->Cards.assign(deck.begin() + static_cast<std::ptrdiff_t>(3 * s),
                            deck.begin() + static_cast<std::ptrdiff_t>(3 * s + 3));
            got.push_back(p);
            want.push_back(std::make_shared<Player>(*p));
        }
        SCOPED_TRACE("deal " + std::to_string(deal));
        ASSERT_EQ(table.CheckCards(got), reference.CheckCards(want));
        std::vector<int> gotGroup, wantGroup;
        for (const auto& p : table.tempplay) gotGroup.push_back(p->PlayerID);
        for (const auto& p : reference.tempplay) wantGroup.push_back(p->PlayerID);
        ASSERT_EQ(gotGroup, wantGroup);
        for (std::size_t s = 0; s < seats; ++s) {
            ASSERT_NO_FATAL_FAILURE(expectSameEvaluation(*got[s], *want[s]));
            if (testing::Test::HasFailure()) return;
        }
    }
}

TEST(TeenPattiTable, ShowdownWinnersOfAnyNumberOfContenders) {
    // Strengths from a few hands, so that the best is often shared: trails of
    // kings (a rank decided by total: the first wins alone), king-high colours
    // and high cards (decided card by card: every level one wins), beside
    // weaker hands. Tables of up to 64 contenders and of more alike.
    const auto strength = [](int a, int b, int c) {
        return TeenPatti::handStrength(static_cast<TeenPatti::CardIndex>(a), static_cast<TeenPatti::CardIndex>(b),
                                       static_cast<TeenPatti::CardIndex>(c));
    };
    const std::vector<std::vector<std::uint32_t>> pools = {
        {strength(11, 24, 37), strength(11, 24, 37), strength(0, 14, 28)}, // two trails of kings, a sequence
        {strength(11, 5, 2), strength(24, 18, 15), strength(0, 1, 3)},     // two colours level, a lower one
        {strength(11, 18, 28), strength(24, 5, 41), strength(0, 14, 30)},  // two high cards level, a lower one
    };
    std::mt19937 gen(7);
    for (const auto& pool : pools)
        for (std::size_t count : {1u, 2u, 5u, 63u, 64u, 65u, 130u}) {
            SCOPED_TRACE(count);
            std::vector<std::uint32_t> strengths(count);
            for (auto& s : strengths) s = pool[gen() % pool.size()];
            const std::uint32_t best = *std::max_element(strengths.begin(), strengths.end());
            const auto rank = TeenPatti::rankOfStrength(best);
            const bool all = rank == TeenPatti::UserSpecificarion::Color ||
                             rank == TeenPatti::UserSpecificarion::HighCard;
            std::vector<std::uint16_t> want;
            for (std::size_t i = 0; i < count; ++i)
                if (strengths[i] == best && (all || want.empty())) want.push_back(static_cast<std::uint16_t>(i));
            std::vector<std::uint16_t> got(count);
            got.resize(TeenPatti::showdownWinners(strengths.data(), count, got.data()));
            EXPECT_EQ(got, want);
        }
}

TEST(TeenPattiDeal, ShufflingTheFrontGivesTheDealtPositionsTheFullPassesCards) {
    for (int count : {0, 3, 6, 12, 51, 52, 60}) {
        SCOPED_TRACE(count);
        // The same recorded draws feed both passes.
        std::mt19937 gen(static_cast<unsigned>(count) + 1);
        std::vector<std::uint32_t> draws;
        for (int i = 0; i < 51; ++i) draws.push_back(static_cast<std::uint32_t>(gen() % static_cast<unsigned>(52 - i)));
        std::array<TeenPatti::CardIndex, 52> front{}, full{};
        std::iota(front.begin(), front.end(), TeenPatti::CardIndex{0});
        full = front;
        std::size_t next = 0;
        TeenPatti::shuffleFront(front.data(), 52, count, [&](std::uint32_t) { return draws[next++]; });
        EXPECT_EQ(next, static_cast<std::size_t>(std::min(count, 51)));
        for (int i = 0; i < 51; ++i)
            std::swap(full[static_cast<std::size_t>(i)], full[i + draws[static_cast<std::size_t>(i)]]);
        const auto dealt = static_cast<std::ptrdiff_t>(std::min(count, 52));
        EXPECT_TRUE(std::equal(front.begin(), front.begin() + dealt, full.begin()));
        EXPECT_TRUE(std::is_permutation(front.begin(), front.end(), full.begin()));
    }
}

// Hands out scripted raw numbers, then the generator's.
struct ScriptedRaw {
    std::vector<std::uint64_t> script;
    engine::Random rest{3};
    std::size_t drawn = 0;
    std::uint64_t next() { return drawn < script.size() ? script[drawn++] : (++drawn, rest.next()); }
};

// The draws of one batch decoded the long way: the high word of raw * P
// (P the product of the spans) written in mixed radix, first span first.
std::vector<std::uint32_t> decodedBatch(std::uint64_t raw, const std::vector<std::uint32_t>& spans) {
    __extension__ using Wide = unsigned __int128;
    Wide product = 1;
    for (std::uint32_t s : spans) product *= s;
    Wide number = (static_cast<Wide>(raw) * product) >> 64;
    std::vector<std::uint32_t> digits(spans.size());
    for (std::size_t k = spans.size(); k-- > 0;) {
        digits[k] = static_cast<std::uint32_t>(number % spans[k]);
        number /= spans[k];
    }
    return digits;
}

TEST(TeenPattiDeal, BatchedDealIsTheForwardPassWithEachBatchsMixedRadixDigits) {
    for (int count : {0, 1, 5, 6, 7, 9, 12, 18, 36, 51, 52, 60}) {
        SCOPED_TRACE(count);
        engine::Random random(static_cast<std::uint64_t>(count) + 17), copy(static_cast<std::uint64_t>(count) + 17);
        std::array<TeenPatti::CardIndex, 52> batched{}, plain{};
        std::iota(batched.begin(), batched.end(), TeenPatti::CardIndex{0});
        plain = batched;
        TeenPatti::dealFront(batched.data(), count, random);

        std::vector<std::uint32_t> draws;
        const int steps = std::clamp(count, 0, 51);
        for (int start = 0; start < steps; start += 6) {
            std::vector<std::uint32_t> spans;
            for (int i = start; i < std::min(start + 6, steps); ++i)
                spans.push_back(static_cast<std::uint32_t>(52 - i));
            const auto digits = decodedBatch(copy.next(), spans);
            draws.insert(draws.end(), digits.begin(), digits.end());
        }
        std::size_t next = 0;
        TeenPatti::shuffleFront(plain.data(), 52, count, [&](std::uint32_t span) {
            EXPECT_LT(draws[next], span);
            return draws[next++];
        });
        EXPECT_EQ(next, draws.size());
        EXPECT_EQ(batched, plain);
        EXPECT_EQ(random.next(), copy.next()) << "one raw number per batch";
    }
}

// The raw number r whose low word r * p mod 2^64 is `low`, for p = 2^7 q with
// q odd and `low` a multiple of 2^7 (r solves r q = low / 2^7 mod 2^57).
std::uint64_t rawWithLowWord(std::uint64_t p, std::uint64_t low) {
    const std::uint64_t q = p >> 7;
    std::uint64_t inverse = q; // Newton's steps for 1 / q mod 2^64
    for (int i = 0; i < 6; ++i) inverse *= 2 - q * inverse;
    return ((low >> 7) * inverse) & ((1ull << 57) - 1);
}

TEST(TeenPattiDeal, BatchedDealRedrawsExactlyTheRawNumbersBelowTheBound) {
    // The six spans 52 .. 47: P = 2^7 times an odd number. Low words are
    // multiples of 2^7; the bound 2^64 mod P is one too.
    const std::uint64_t p = 52ull * 51 * 50 * 49 * 48 * 47;
    const std::uint64_t bound = (0 - p) % p;
    ASSERT_EQ(p % 128, 0u);
    ASSERT_EQ(bound % 128, 0u);
    ASSERT_GT(bound, 0u);
    const std::uint64_t atBound = rawWithLowWord(p, bound), below = rawWithLowWord(p, bound - 128);
    ASSERT_EQ(atBound * p, bound);
    ASSERT_EQ(below * p, bound - 128);

    const auto deal = [](ScriptedRaw& raw) {
        std::array<TeenPatti::CardIndex, 52> deck{};
        std::iota(deck.begin(), deck.end(), TeenPatti::CardIndex{0});
        TeenPatti::dealFront(deck.data(), 6, raw);
        return deck;
    };
    ScriptedRaw kept{{atBound}};
    (void)deal(kept);
    EXPECT_EQ(kept.drawn, 1u) << "a low word at the bound is kept";
    for (std::uint64_t biased : {std::uint64_t{0}, below}) {
        ScriptedRaw redrawn{{biased}};
        engine::Random after(3);
        ScriptedRaw direct{{after.next()}};
        EXPECT_EQ(deal(redrawn), deal(direct)) << biased << ": the deal is the next number's";
        EXPECT_EQ(redrawn.drawn, 2u);
    }
}

TEST(TeenPattiDeal, BatchedDrawsAreEvenlySpread) {
    // Twelve cards dealt 60,000 times: each card lands on each of the first
    // and the twelfth position about equally often (a bias of the batches'
    // lower digits would show at the twelfth).
    engine::Random random(8);
    std::array<std::array<int, 52>, 2> seen{};
    constexpr int kDeals = 60000;
    for (int d = 0; d < kDeals; ++d) {
        std::array<TeenPatti::CardIndex, 52> deck{};
        std::iota(deck.begin(), deck.end(), TeenPatti::CardIndex{0});
        TeenPatti::dealFront(deck.data(), 12, random);
        ++seen[0][deck[0]];
        ++seen[1][deck[11]];
    }
    for (const auto& counts : seen)
        for (int c : counts) EXPECT_NEAR(c, kDeals / 52.0, 6 * std::sqrt(kDeals / 52.0));
}

TEST(TeenPattiDeal, BoundedDrawsStayInRangeAndReachEveryValue) {
    engine::Random random(5);
    for (std::uint32_t span : {1u, 2u, 3u, 13u, 51u, 52u}) {
        std::vector<int> seen(span, 0);
        for (std::uint32_t i = 0; i < span * 200; ++i) {
            const std::uint32_t v = TeenPatti::drawBelow(random, span);
            ASSERT_LT(v, span);
            ++seen[v];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << span;
    }
    EXPECT_THROW((void)TeenPatti::drawBelow(random, 0), std::invalid_argument);
    EXPECT_THROW((void)TeenPatti::drawBelow(random, 53), std::invalid_argument);
}

} // namespace
} // namespace teenpatti_test
