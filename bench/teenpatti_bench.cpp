// Showdowns of the Teen Patti table: four occupied seats, a fresh shuffle and
// deal each time, with and without the panels' display work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/teenpatti/CardsManage.h"
#include "game/teenpatti/ListExtensions.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TeenPattiScene.h"

namespace {

// The evaluator alone: shuffle, deal three cards to each of four seats, rank
// and decide.
void BM_FourSeatShowdown(benchmark::State& state) {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 42}};
    auto& table = engine.createObject("CardsManage").addComponent<TeenPatti::CardsManage>();
    table.SetDeck();
    std::vector<TeenPatti::PlayerPtr> seats;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_shared<TeenPatti::Player>();
        p->PlayerID = i;
        p->PlayerStatus = true;
        seats.push_back(p);
    }
    std::vector<TeenPatti::CardsPtr> deck = table.Deck;
    std::size_t winners = 0;
    for (auto _ : state) {
        TeenPatti::ListExtensions::Shuffle(deck);
        for (std::size_t s = 0; s < seats.size(); ++s) seats[s]->Cards.assign(deck.begin() + 3 * s, deck.begin() + 3 * s + 3);
        winners += table.CheckCards(seats).size();
    }
    benchmark::DoNotOptimize(winners);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("showdowns");
}
BENCHMARK(BM_FourSeatShowdown);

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
