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
#include "app/ArtCache.h"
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
    void flush() { SDL_RenderFlush(sdl); }
};

// A scene under way and a renderer that has drawn it once (its pictures
// painted), for the benchmarks of later frames.
struct DrawnScene {
    SceneInProgress scene;
    Offscreen out;
    app::Renderer renderer{out.sdl};
    DrawnScene(const char* name, float seconds, bool clockStopped = false) : scene(name, seconds) {
        if (clockStopped) scene.host.engine().time().setTimeScale(0);
        scene.host.frame();
        renderer.draw(scene.host.engine(), 1.0f);
    }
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
    DrawnScene match("match", 3.0f);
    std::uint64_t all = 0, drawing = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = gAllocations.load();
        match.scene.host.frame();
        const std::uint64_t engineDone = gAllocations.load();
        match.renderer.invalidate();
        match.renderer.draw(match.scene.host.engine(), 1.0f);
        match.out.flush();
        all += gAllocations.load() - before;
        drawing += gAllocations.load() - engineDone;
        ++frames;
    }
    state.counters["textures"] = static_cast<double>(match.renderer.cachedTextures());
    state.counters["allocs_per_frame"] = static_cast<double>(all) / static_cast<double>(frames);
    state.counters["allocs_drawing"] = static_cast<double>(drawing) / static_cast<double>(frames);
    // Of those, the engine's draw list (its collection belongs to the engine).
    const std::uint64_t before = gAllocations.load();
    benchmark::DoNotOptimize(engine::collectDrawList(match.scene.host.engine()).size());
    state.counters["allocs_engine_draw_list"] = static_cast<double>(gAllocations.load() - before);
    state.SetLabel("goal: under 2 ms, a handful of allocations");
}
BENCHMARK(BM_MatchFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

// The match with its clock stopped: nothing moves, so the frame is told
// unchanged and not drawn again. Goal: under 1 ms.
void BM_MatchFrameUnchangedOffscreen(benchmark::State& state) {
    DrawnScene match("match", 3.0f, true);
    std::uint64_t drawn = 0;
    for (auto _ : state) {
        match.scene.host.frame();
        drawn += match.renderer.draw(match.scene.host.engine(), 1.0f) ? 1 : 0;
        match.out.flush();
    }
    state.counters["drawn"] = static_cast<double>(drawn);
    state.SetLabel("goal: under 1 ms");
}
BENCHMARK(BM_MatchFrameUnchangedOffscreen)->Unit(benchmark::kMillisecond);

// The first frame of a scene with a fresh renderer, as a start draws it:
// painting every picture and text it shows (or, with the art cache of an
// earlier start, taking them from there), and drawing them. Part of the time
// to the first frame.
void firstFrame(benchmark::State& state, const char* scene, float seconds, bool fromCache) {
    SceneInProgress shown(scene, seconds);
    Offscreen out;
    app::ArtCache cache("bench");
    if (fromCache) {
        // What the first start leaves in the data folder.
        app::Renderer first(out.sdl);
        first.recordArt(true);
        first.draw(shown.host.engine(), 1.0f);
        const std::filesystem::path file = shown.dir / app::ArtCache::kFileName;
        cache.save(file, first.takeRecordedArt());
        cache.load(file);
    }
    std::uint64_t painted = 0;
    for (auto _ : state) {
        app::Renderer renderer(out.sdl);
        if (fromCache) renderer.useArtCache(&cache);
        renderer.draw(shown.host.engine(), 1.0f);
        out.flush();
        painted = renderer.artPainted();
    }
    state.counters["painted"] = static_cast<double>(painted);
}
void BM_TitleFirstFramePainted(benchmark::State& state) { firstFrame(state, "title", 0.1f, false); }
BENCHMARK(BM_TitleFirstFramePainted)->Unit(benchmark::kMillisecond);
void BM_TitleFirstFrameFromArtCache(benchmark::State& state) { firstFrame(state, "title", 0.1f, true); }
BENCHMARK(BM_TitleFirstFrameFromArtCache)->Unit(benchmark::kMillisecond);
// The same for the match: its felt, board and card faces.
void BM_MatchFirstFramePainted(benchmark::State& state) { firstFrame(state, "match", 3.0f, false); }
BENCHMARK(BM_MatchFirstFramePainted)->Unit(benchmark::kMillisecond);
void BM_MatchFirstFrameFromArtCache(benchmark::State& state) { firstFrame(state, "match", 3.0f, true); }
BENCHMARK(BM_MatchFirstFrameFromArtCache)->Unit(benchmark::kMillisecond);

} // namespace
