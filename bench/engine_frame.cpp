// Cost of one engine frame for a busy scene: every object has a component that
// ticks, a running routine and a tween that restarts when it ends. The full
// case is the figure to watch; the single-feature cases show where the time
// goes. Time is per frame (one iteration = engine.frame(1/60)); allocs_per_frame
// counts the frame's heap allocations (a tween that ends starts a new one, so
// the cases with tweens make a few).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/tween/tweens.h"

namespace {

enum Feature : std::int64_t { kTick = 1, kRoutine = 2, kTween = 4, kAll = kTick | kRoutine | kTween };

class Busy : public engine::Component {
    ENGINE_COMPONENT(Busy)
public:
    std::int64_t features = kAll;
    float phase = 0;

protected:
    void onStart() override {
        if (features & kRoutine) startRoutine(pace());
        if (features & kTween) restartTween(1);
    }
    void onUpdate() override {
        if (!(features & kTick)) return;
        // A little work of the kind a game tick does: read, compute, write.
        phase += engine::gameTime().deltaTime();
        engine::Vec3 p = gameObject().localPosition();
        p.z = std::sin(phase);
        gameObject().setLocalPosition(p);
    }

private:
    engine::Routine pace() {
        for (;;) {
            co_await engine::NextFrame{};
            co_await engine::WaitForSeconds{0.05f};
        }
    }
    void restartTween(float to) {
        engine::Ref<Busy> self(this);
        engine::tweenLocalMoveX(gameObject(), to, 0.5f).onComplete([self, to] {
            if (Busy* b = self.get()) b->restartTween(1 - to);
        });
    }
};

void BM_EngineFrame(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    const std::int64_t features = state.range(1);
    engine::Engine engine;
    for (int i = 0; i < objects; ++i) {
        auto& o = engine.createObject("busy " + std::to_string(i));
        o.addComponent<Busy>().features = features;
    }
    engine.frame(1 / 60.f); // first-activation hooks start the routines and tweens
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchalloc::now();
        engine.frame(1 / 60.f);
        allocations += benchalloc::now() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) /
                                         static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["objects"] = objects;
    state.counters["routines"] = static_cast<double>(engine.routineCount());
    state.counters["tweens"] = static_cast<double>(engine::activeTweenCount());
}

BENCHMARK(BM_EngineFrame)
    ->ArgNames({"objects", "features"})
    ->Args({1000, kAll})
    ->Args({1000, kTick})
    ->Args({1000, kRoutine})
    ->Args({1000, kTween})
    ->Args({1000, kTick | kRoutine})
    ->Unit(benchmark::kMicrosecond);

// Switching a subtree off and on again runs the hooks of every component in
// it; the engine's passes over the subtree keep their lists on storage they
// reuse, so allocs_per_switch (one switch = off, then on) stays 0.
class Switched : public engine::Component {
    ENGINE_COMPONENT(Switched)
public:
    int enabled = 0;

protected:
    void onEnable() override { ++enabled; }
    void onDisable() override { --enabled; }
};

void BM_SubtreeSwitch(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    engine::Engine engine;
    auto& root = engine.createObject("root");
    for (int i = 0; i < objects; ++i) engine.createObject("child", &root).addComponent<Switched>();
    engine.frame(1 / 60.f);
    root.setActive(false); // the passes' storage grows to its size here
    root.setActive(true);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchalloc::now();
        root.setActive(false);
        root.setActive(true);
        allocations += benchalloc::now() - before;
    }
    state.counters["allocs_per_switch"] = static_cast<double>(allocations) /
                                          static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

BENCHMARK(BM_SubtreeSwitch)->ArgName("objects")->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
