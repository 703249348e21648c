// One engine frame while 1,000 pooled tweens run (repeating, so none ends
// during the measurement). Reports the time of one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "game/kvo/Animation2D.h"

namespace {

void BM_KvoTweenFrame1000(benchmark::State& state) {
    using KVO::Animation2D;
    engine::Engine engine;
    engine::HeadlessRunner run(engine);
    Animation2D::ResetForTests();
    const auto curves = std::make_shared<KVO::KVOAnimationCurve>();
    for (int i = 0; i < 1000; ++i) {
        auto& object = engine.createObject("Tweened_" + std::to_string(i));
        Animation2D::DoAnimate(object, {10, 5, 0}, Animation2D::AnimationMode::LocalPosition, true, 0, curves, 0.75f,
                               {1, 1, 1});
    }
    run.frames(2); // the delayed starts have run
    for (auto _ : state) run.frame();
    state.counters["tweens"] = static_cast<double>(Animation2D::activeAnimationsTweens.size());
    state.SetItemsProcessed(state.iterations() * 1000);
    Animation2D::ResetForTests();
}
BENCHMARK(BM_KvoTweenFrame1000)->Unit(benchmark::kNanosecond);

} // namespace
