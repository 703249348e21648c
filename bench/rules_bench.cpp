// The computer's search as the match scene asks the rules core for it: the
// Normal search with the sorted candidate list the scene keeps, on the boards
// BM_ComputerSearch builds on scene cells (levels_bench has the search without
// the list, Hard and whole matches).
#include <benchmark/benchmark.h>

#include "game/rules/Computer.h"

namespace {

namespace rules = Zandri::rules;

struct Position {
    rules::Board board;
    rules::Hand hand;
};

Position position(int cardsOnBoard) {
    rules::Rng rng(42);
    auto deck = rules::fullDeck();
    rules::shuffle(deck.data(), static_cast<int>(deck.size()), rng);
    Position p;
    std::size_t next = 0;
    for (int cell : rules::kStartCells) p.board.at(cell) = deck[next++];
    for (int cell = 0, placed = 4; cell < 49 && placed < cardsOnBoard; ++cell) {
        const int at = (cell * 17) % 49;
        if (!p.board.isEmpty(at)) continue;
        p.board.at(at) = deck[next++];
        ++placed;
    }
    for (int i = 0; i < 4; ++i) p.hand.push(deck[next++]);
    return p;
}

void BM_SceneNormalSearch(benchmark::State& state) {
    const Position p = position(static_cast<int>(state.range(0)));
    rules::Rng rng(7);
    rules::Candidates sorted;
    for (auto _ : state) {
        auto move = rules::searchNormal(p.board, p.hand, true, rng, &sorted);
        benchmark::DoNotOptimize(move);
        benchmark::DoNotOptimize(sorted.count);
    }
    state.counters["empty_cells"] = 49 - p.board.filled();
}
BENCHMARK(BM_SceneNormalSearch)->ArgName("on_board")->Arg(4)->Arg(30)->Arg(45)->Unit(benchmark::kNanosecond);

} // namespace
