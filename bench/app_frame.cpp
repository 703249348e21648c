// CPU time of the desktop program's drawing: one frame of the match scene
// (the engine's frame, and drawing it with the offscreen software renderer
// the screenshots use, which bounds what a window's renderer costs from
// above), a frame in which nothing moved, the heap allocations of a drawn
// frame, and painting the title screen's pictures for its first frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/AppHost.h"
#include "app/Paint.h"
#include "app/Renderer.h"
#include "engine/ui/draw_list.h"

// Every heap allocation of the program is counted, so that a benchmark can
// report how many a frame makes.
namespace {
std::atomic<std::uint64_t> gAllocations{0};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct SceneInProgress {
    std::filesystem::path dir;
    app::AppHost host;
    SceneInProgress(const char* scene, float seconds)
        : dir(std::filesystem::temp_directory_path() / (std::string("zandri-bench-app-frame-") + scene)),
          host(options(dir, scene), app::AppHost::Mode::Headless) {
        host.loadStartScene();
        host.step(seconds); // past the loading overlay, the first turn under way
    }
    static app::AppOptions options(const std::filesystem::path& dir, const char* scene) {
        app::AppOptions o;
        o.scene = scene;
        o.seed = 7;
        o.dataDir = dir;
        return o;
    }
};

// An offscreen software renderer on a screen-sized picture in the program's
// pixel layout.
struct Offscreen {
    app::SurfacePtr surface = app::makeSurface(720, 1280);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ~Offscreen() { SDL_DestroyRenderer(sdl); }
};

void BM_MatchEngineFrame(benchmark::State& state) {
    SceneInProgress match("match", 3.0f);
    for (auto _ : state) match.host.frame();
}
BENCHMARK(BM_MatchEngineFrame);

// The engine's frame and a full drawing of it (the timer bar moves every
// frame). Goal: under 2 ms. Also counts the heap allocations per frame
// (goal: a handful) and those of the drawing alone.
void BM_MatchFrameDrawnOffscreen(benchmark::State& state) {
    SceneInProgress match("match", 3.0f);
    Offscreen out;
    {
        app::Renderer renderer(out.sdl);
        renderer.draw(match.host.engine(), 1.0f); // the pictures are painted once
        std::uint64_t all = 0, drawing = 0, frames = 0;
        for (auto _ : state) {
            const std::uint64_t before = gAllocations.load();
            match.host.frame();
            const std::uint64_t engineDone = gAllocations.load();
            renderer.invalidate();
            renderer.draw(match.host.engine(), 1.0f);
            SDL_RenderFlush(out.sdl);
            all += gAllocations.load() - before;
            drawing += gAllocations.load() - engineDone;
            ++frames;
        }
        state.counters["textures"] = static_cast<double>(renderer.cachedTextures());
        state.counters["allocs_per_frame"] = static_cast<double>(all) / static_cast<double>(frames);
        state.counters["allocs_drawing"] = static_cast<double>(drawing) / static_cast<double>(frames);
        // Of those, the engine's draw list (its collection belongs to the engine).
        const std::uint64_t before = gAllocations.load();
        benchmark::DoNotOptimize(engine::collectDrawList(match.host.engine()).size());
        state.counters["allocs_engine_draw_list"] = static_cast<double>(gAllocations.load() - before);
    }
    state.SetLabel("goal: under 2 ms, a handful of allocations");
}
BENCHMARK(BM_MatchFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

// The match with its clock stopped: nothing moves, so the frame is told
// unchanged and not drawn again. Goal: under 1 ms.
void BM_MatchFrameUnchangedOffscreen(benchmark::State& state) {
    SceneInProgress match("match", 3.0f);
    match.host.engine().time().setTimeScale(0);
    Offscreen out;
    {
        app::Renderer renderer(out.sdl);
        match.host.frame();
        renderer.draw(match.host.engine(), 1.0f);
        std::uint64_t drawn = 0;
        for (auto _ : state) {
            match.host.frame();
            drawn += renderer.draw(match.host.engine(), 1.0f) ? 1 : 0;
            SDL_RenderFlush(out.sdl);
        }
        state.counters["drawn"] = static_cast<double>(drawn);
    }
    state.SetLabel("goal: under 1 ms");
}
BENCHMARK(BM_MatchFrameUnchangedOffscreen)->Unit(benchmark::kMillisecond);

// The first frame of the title screen with a fresh renderer: painting every
// picture and text it shows. Part of the time to the first frame.
void BM_TitleFirstFramePainted(benchmark::State& state) {
    SceneInProgress title("title", 0.1f);
    Offscreen out;
    for (auto _ : state) {
        app::Renderer renderer(out.sdl);
        renderer.draw(title.host.engine(), 1.0f);
        SDL_RenderFlush(out.sdl);
    }
}
BENCHMARK(BM_TitleFirstFramePainted)->Unit(benchmark::kMillisecond);

// The same for the match: its felt, board and card faces.
void BM_MatchFirstFramePainted(benchmark::State& state) {
    SceneInProgress match("match", 3.0f);
    Offscreen out;
    for (auto _ : state) {
        app::Renderer renderer(out.sdl);
        renderer.draw(match.host.engine(), 1.0f);
        SDL_RenderFlush(out.sdl);
    }
}
BENCHMARK(BM_MatchFirstFramePainted)->Unit(benchmark::kMillisecond);

} // namespace
