// The computer levels on the rules core: one Normal search and one Hard move
// on an early and on a crowded board, and whole Normal-against-Normal matches
// on one thread.
#include <benchmark/benchmark.h>

#include "game/rules/Computer.h"
#include "game/rules/MatchState.h"

namespace {

using namespace Zandri::rules;

// A two-seat match after `turns` turns of Normal against Normal: 4 cards on
// the board at the start, 4 + turns after.
MatchState positionAfter(int turns, std::uint64_t seed = 42) {
    Rng random(seed);
    MatchState m = MatchState::start({2, true, HandRule::Kept}, random);
    for (int t = 0; t < turns && !m.finished; ++t) {
        if (auto move = chooseMove(viewOf(m, m.turn), Level::Normal, random)) m.place(move->handIndex, move->cell);
        else m.timeOut();
        m.changeTurn(random);
    }
    return m;
}

void BM_NormalSearch(benchmark::State& state) {
    const MatchState m = positionAfter(static_cast<int>(state.range(0)) - 4);
    const SeatView view = viewOf(m, m.turn);
    Rng random(1);
    for (auto _ : state) {
        auto move = searchNormal(view.board, view.hand, view.rules.combo, random);
        benchmark::DoNotOptimize(move);
    }
    state.counters["cards_on_board"] = view.board.filled();
    state.counters["hand"] = view.hand.size();
}
BENCHMARK(BM_NormalSearch)->ArgName("on_board")->Arg(4)->Arg(30)->Unit(benchmark::kNanosecond);

void BM_HardMove(benchmark::State& state) {
    const MatchState m = positionAfter(static_cast<int>(state.range(0)) - 4);
    const SeatView view = viewOf(m, m.turn);
    Rng random(1);
    for (auto _ : state) {
        auto move = chooseHard(view, random);
        benchmark::DoNotOptimize(move);
    }
    state.counters["cards_on_board"] = view.board.filled();
}
BENCHMARK(BM_HardMove)->ArgName("on_board")->Arg(4)->Arg(20)->Arg(30)->Arg(44)->Unit(benchmark::kMicrosecond);

// Deal, search, place and turn change for a whole match, as self-play runs
// it on each of its threads.
void BM_NormalMatch(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Rng random(seed++);
        MatchState m = MatchState::start({2, true, HandRule::Kept}, random);
        while (!m.finished) {
            if (auto move = chooseMove(viewOf(m, m.turn), Level::Normal, random)) m.place(move->handIndex, move->cell);
            else m.timeOut();
            m.changeTurn(random);
        }
        benchmark::DoNotOptimize(m.scores);
    }
    state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NormalMatch)->Unit(benchmark::kMicrosecond);

} // namespace
