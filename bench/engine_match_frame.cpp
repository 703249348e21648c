// The engine's frame in the match scene, without drawing: the first turn under
// way (the timer bar moves every frame, turns pass as they run out), and the
// same match with its clock stopped, where nothing moves and a frame should
// make no heap allocation at all. Time is per frame; allocs_per_frame counts
// every heap allocation the frame makes, the game's own included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"

namespace {

struct MatchInProgress {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 7}};
    engine::HeadlessRunner runner{engine};
    MatchInProgress() {
        registerGameScenes(engine);
        runner.loadScene(scenes::kMatchSceneIndex);
        runner.runFor(3.0f); // past the loading overlay, the first turn under way
    }
};

void runFrames(benchmark::State& state, engine::Engine& engine) {
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchalloc::now();
        engine.frame(engine::HeadlessRunner::kFrame);
        allocations += benchalloc::now() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) /
                                         static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

void BM_MatchSceneEngineFrame(benchmark::State& state) {
    MatchInProgress match;
    runFrames(state, match.engine);
}
BENCHMARK(BM_MatchSceneEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchSceneEngineFrameStill(benchmark::State& state) {
    MatchInProgress match;
    match.engine.time().setTimeScale(0);
    match.engine.frame(engine::HeadlessRunner::kFrame);
    runFrames(state, match.engine);
}
BENCHMARK(BM_MatchSceneEngineFrameStill)->Unit(benchmark::kMicrosecond);

} // namespace
