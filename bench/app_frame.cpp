// CPU time of one frame of the match scene in the desktop program: the
// engine's frame, and drawing it with the offscreen (software) renderer the
// screenshots use, which bounds what a window's renderer costs from above.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>

#include "app/AppHost.h"
#include "app/Paint.h"
#include "app/Renderer.h"

namespace {

struct MatchInProgress {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zandri-bench-app-frame";
    app::AppHost host;
    MatchInProgress() : host(options(dir), app::AppHost::Mode::Headless) {
        host.loadStartScene();
        host.step(3.0f);  // past the loading overlay, the first turn under way
    }
    static app::AppOptions options(const std::filesystem::path& dir) {
        app::AppOptions o;
        o.scene = "match";
        o.seed = 7;
        o.dataDir = dir;
        return o;
    }
};

void BM_MatchEngineFrame(benchmark::State& state) {
    MatchInProgress match;
    for (auto _ : state) match.host.frame();
}
BENCHMARK(BM_MatchEngineFrame);

void BM_MatchFrameDrawnOffscreen(benchmark::State& state) {
    MatchInProgress match;
    app::SurfacePtr surface = app::makeSurface(720, 1280);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    {
        app::Renderer renderer(sdl);
        for (auto _ : state) {
            match.host.frame();
            renderer.draw(match.host.engine(), 1.0f);
            SDL_RenderFlush(sdl);
        }
        state.counters["textures"] = static_cast<double>(renderer.cachedTextures());
    }
    SDL_DestroyRenderer(sdl);
}
BENCHMARK(BM_MatchFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

} // namespace
