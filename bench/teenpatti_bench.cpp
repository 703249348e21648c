// Showdowns of the Teen Patti table: four occupied seats, a fresh shuffle and
// deal each time, on plain card indices, through the component's seat
// records, with the table's first evaluator for comparison, and with the
// panels' display work.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/random.h"
#include "game/teenpatti/CardsManage.h"
#include "game/teenpatti/HandTable.h"
#include "game/teenpatti/ListExtensions.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TeenPattiScene.h"
#include "tests/game/teenpatti_reference.h"

namespace {

constexpr int kSeats = 4;
constexpr std::size_t kDeals = 4096; // varied deals, so no branch learns one

// Four three-card hands of distinct cards per deal.
std::vector<std::array<TeenPatti::Hand, kSeats>> dealtHands() {
    engine::Random random(42);
    std::vector<std::array<TeenPatti::Hand, kSeats>> out(kDeals);
    for (auto& deal : out) {
        std::array<TeenPatti::CardIndex, 52> deck{};
        std::iota(deck.begin(), deck.end(), TeenPatti::CardIndex{0});
        TeenPatti::dealFront(deck.data(), 3 * kSeats, random);
        for (int s = 0; s < kSeats; ++s)
            for (int k = 0; k < 3; ++k)
                deal[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
                    deck[static_cast<std::size_t>(3 * s + k)];
    }
    return out;
}

// Evaluation of a four-seat showdown on plain indices: four look-ups and the
// cascade. Goal: under 20 ns.
void BM_TeenPattiShowdownPlain(benchmark::State& state) {
    const auto deals = dealtHands();
    std::size_t next = 0, winners = 0;
    for (auto _ : state) {
        const auto& deal = deals[next++ % kDeals];
        std::array<std::uint32_t, kSeats> strengths{};
        for (int s = 0; s < kSeats; ++s) {
            const TeenPatti::Hand& h = deal[static_cast<std::size_t>(s)];
            strengths[static_cast<std::size_t>(s)] = TeenPatti::handStrength(h[0], h[1], h[2]);
        }
        std::array<std::uint16_t, kSeats> won{};
        winners += TeenPatti::showdownWinners(strengths.data(), kSeats, won.data()) + won[0];
    }
    benchmark::DoNotOptimize(winners);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("goal: under 20 ns");
}
BENCHMARK(BM_TeenPattiShowdownPlain);

// A deal of twelve cards from a fresh deck with the engine's generator, then
// the showdown. Goal: under 50 ns (over 20 M a second).
void BM_TeenPattiDealAndShowdownPlain(benchmark::State& state) {
    engine::Random random(42);
    std::array<TeenPatti::CardIndex, 52> fresh{};
    std::iota(fresh.begin(), fresh.end(), TeenPatti::CardIndex{0});
    std::size_t winners = 0;
    for (auto _ : state) {
        std::array<TeenPatti::CardIndex, 52> deck = fresh;
        TeenPatti::dealFront(deck.data(), 3 * kSeats, random);
        std::array<std::uint32_t, kSeats> strengths{};
        for (std::size_t s = 0; s < kSeats; ++s)
            strengths[s] = TeenPatti::handStrength(deck[3 * s], deck[3 * s + 1], deck[3 * s + 2]);
        std::array<std::uint16_t, kSeats> won{};
        winners += TeenPatti::showdownWinners(strengths.data(), kSeats, won.data()) + won[0];
    }
    benchmark::DoNotOptimize(winners);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("goal: under 50 ns");
}
BENCHMARK(BM_TeenPattiDealAndShowdownPlain);

// The deal alone: twelve cards from a fresh deck.
void BM_TeenPattiDealPlain(benchmark::State& state) {
    engine::Random random(42);
    std::array<TeenPatti::CardIndex, 52> fresh{};
    std::iota(fresh.begin(), fresh.end(), TeenPatti::CardIndex{0});
    for (auto _ : state) {
        std::array<TeenPatti::CardIndex, 52> deck = fresh;
        TeenPatti::dealFront(deck.data(), 3 * kSeats, random);
        benchmark::DoNotOptimize(deck);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeenPattiDealPlain);

struct Seats {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 42}};
    TeenPatti::CardsManage& table = engine.createObject("CardsManage").addComponent<TeenPatti::CardsManage>();
    std::vector<TeenPatti::PlayerPtr> seats;
    Seats() {
        table.SetDeck();
        for (int i = 0; i < kSeats; ++i) {
            auto p = std::make_shared<TeenPatti::Player>();
            p->PlayerID = i;
            p->PlayerStatus = true;
            seats.push_back(p);
        }
    }
    void deal(const std::array<TeenPatti::Hand, kSeats>& hands) {
        for (std::size_t s = 0; s < seats.size(); ++s) {
            auto& cards = seats[s]->Cards;
            cards.resize(3);
            for (std::size_t k = 0; k < 3; ++k) cards[k] = table.Deck[hands[s][k]];
        }
    }
};

// The component's showdown over its shared seat records (CheckCards), on the
// same deals; dealing the twelve records into the seats is timed too.
template <class Table>
void showdownOfRecords(benchmark::State& state, Seats& seats, Table& table) {
    const auto deals = dealtHands();
    std::size_t next = 0, winners = 0;
    for (auto _ : state) {
        seats.deal(deals[next++ % kDeals]);
        winners += table.CheckCards(seats.seats).size();
    }
    benchmark::DoNotOptimize(winners);
    state.SetItemsProcessed(state.iterations());
}

void BM_TeenPattiShowdownRecords(benchmark::State& state) {
    Seats seats;
    showdownOfRecords(state, seats, seats.table);
}
BENCHMARK(BM_TeenPattiShowdownRecords);

void BM_TeenPattiShowdownRecordsFirstEvaluator(benchmark::State& state) {
    Seats seats;
    teenpatti_reference::ReferenceTable reference;
    showdownOfRecords(state, seats, reference);
}
BENCHMARK(BM_TeenPattiShowdownRecordsFirstEvaluator);

// The first way of dealing and deciding: the full shuffle of 52 shared
// records with the generator's range, the seats' lists assigned, the first
// evaluator. What the plain deal and showdown above replaced.
void BM_TeenPattiDealAndShowdownFirstEvaluator(benchmark::State& state) {
    Seats seats;
    teenpatti_reference::ReferenceTable reference;
    std::vector<TeenPatti::CardsPtr> deck = seats.table.Deck;
    std::size_t winners = 0;
    for (auto _ : state) {
        TeenPatti::ListExtensions::Shuffle(deck);
        for (std::size_t s = 0; s < seats.seats.size(); ++s)
            seats.seats[s]->Cards.assign(deck.begin() + static_cast<std::ptrdiff_t>(3 * s),
                                         deck.begin() + static_cast<std::ptrdiff_t>(3 * s + 3));
        winners += reference.CheckCards(seats.seats).size();
    }
    benchmark::DoNotOptimize(winners);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TeenPattiDealAndShowdownFirstEvaluator);

// The deal button's whole handler on the table scene: deal, showdown and the
// four panels' pictures and texts.
void BM_TableSceneDeal(benchmark::State& state) {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 42}};
    engine::HeadlessRunner runner(engine);
    registerGameScenes(engine);
    runner.loadScene(scenes::kTeenPattiSceneIndex);
    TeenPatti::CardsManage& table = *TeenPatti::CardsManage::Instance.get();
    for (auto _ : state) table.SuffleCards();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("deals");
}
BENCHMARK(BM_TableSceneDeal);

} // namespace
