// The match's costs: one computer search (every hand card on every empty
// cell, twelve line evaluations per trial) on an early and on a crowded
// board, and whole headless matches played at full speed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/match/ZandriManager.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"

namespace {

struct LoadedMatch {
    LoadedMatch(int players, bool computer, std::uint64_t seed)
        : engine(engine::EngineOptions{{720, 1280}, seed}), runner(engine), player(engine, runner, seed) {
        TitleScreen::NoOfPlayers = players;
        TitleScreen::ISAION = computer;
        TitleScreen::ISComboModeOn = true;
        registerGameScenes(engine);
        runner.loadScene(scenes::kMatchSceneIndex);
    }
    engine::Engine engine;
    engine::HeadlessRunner runner;
    scenes::MatchPlayer player;
};

// The computer's search step: each of four hand cards tried on each empty
// cell with the game's own trial scoring, every trial undone afterwards.
void BM_ComputerSearch(benchmark::State& state) {
    const int cardsOnBoard = static_cast<int>(state.range(0));
    LoadedMatch match(2, true, 42);
    Zandri::ZandriManager& m = match.player.manager();

    // Lay pile cards straight onto cells (the search reads only the cells'
    // records) until the board holds the wanted number, then take four more
    // as the hand.
    std::size_t next = 0;
    auto take = [&] { return m.LocalDeckCard.at(next++)->cards; };
    for (int cell = 0, placed = 4; cell < 49 && placed < cardsOnBoard; cell += 1) {
        Slot& slot = *m.Slots[static_cast<std::size_t>((cell * 17) % 49)];
        if (slot.CardIndex != -1) continue;
        slot.card = take();
        slot.CardIndex = slot.card->cardindex;
        ++placed;
    }
    std::vector<Zandri::CardsPtr> hand;
    for (int i = 0; i < 4; ++i) hand.push_back(take());

    for (auto _ : state) {
        int best = 0;
        m.TempSlots = m.Slots;
        for (const Zandri::CardsPtr& card : hand)
            for (int j = 0; j < static_cast<int>(m.TempSlots.size()); ++j) {
                Slot& cell = *m.TempSlots[static_cast<std::size_t>(j)];
                if (cell.CardIndex != -1) continue;
                cell.card = card;
                cell.CardIndex = card->cardindex;
                best = std::max(best, m.CalculateScoreForAI(m.TempSlots, j));
                cell.CardIndex = -1;
                cell.card.reset();
                m.ResetSlot(cell);
            }
        benchmark::DoNotOptimize(best);
    }
    state.counters["empty_cells"] = static_cast<double>(match.player.emptyCells().size());
}
BENCHMARK(BM_ComputerSearch)->Arg(4)->Arg(30)->Unit(benchmark::kMicrosecond);

// A whole match from the scene load to the winner screen, waiting in 0.1 s
// frames; drags still take 1/60 s frames, as the pointer needs them.
void BM_WholeMatch(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const bool computer = players == 2;
    std::uint64_t seed = 1;
    int unfinished = 0;
    for (auto _ : state) {
        LoadedMatch match(players, computer, seed);
        scenes::MatchPlayer::Options options;
        options.seed = seed++;
        options.waitFrameSeconds = 0.1f;
        const scenes::MatchResult result = match.player.playWholeMatch(options);
        if (!result.finished) ++unfinished;
        benchmark::DoNotOptimize(result.scores.data());
    }
    state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
    state.counters["unfinished"] = unfinished;
    Zandri::ResetProcessState();
}
BENCHMARK(BM_WholeMatch)->ArgName("seats")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
