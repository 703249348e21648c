// Frames of the match drawn one after another by one renderer (an unchanged
// frame skipped, the steady items copied from the composed layer) look
// exactly like the same frame drawn afresh.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/AppHost.h"
#include "app/Paint.h"
#include "app/Renderer.h"
#include "support/temp_dir.h"

namespace {

struct Offscreen {
    app::SurfacePtr surface = app::makeSurface(720, 1280);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ~Offscreen() { SDL_DestroyRenderer(sdl); }
    // Pixels that differ from `other` by more than `tolerance` in a channel.
    int differingPixels(const Offscreen& other, int tolerance) const {
        int differing = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* a = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            const auto* b = static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch;
            for (int x = 0; x < surface->w * 4; x += 4) {
                bool same = true;
                for (int c = 0; c < 4; ++c) same = same && std::abs(a[x + c] - b[x + c]) <= tolerance;
                differing += same ? 0 : 1;
            }
        }
        return differing;
    }
};

TEST(RendererFrames, LaterFramesFromTheLayerLookLikeAFreshDrawing) {
    const testsupport::TempDir dir("zandri-renderer-frames");
    app::AppOptions options;
    options.scene = "match";
    options.seed = 7;
    options.dataDir = dir.path();
    app::AppHost host(options, app::AppHost::Mode::Headless);
    host.loadStartScene();
    host.step(3.0f);

    Offscreen running;
    app::Renderer renderer(running.sdl);
    EXPECT_TRUE(renderer.draw(host.engine(), 1.0f));
    EXPECT_EQ(renderer.itemsFromLayer(), 0u) << "the first frame has nothing to compare with";
    // Nothing happened: nothing to draw.
    EXPECT_FALSE(renderer.draw(host.engine(), 1.0f));
    // The match goes on (the turn timer runs, cards move): the items before
    // the first that changed stay, and later frames are drawn over a layer
    // of them.
    int drawn = 0;
    for (int frame = 0; frame < 600 && drawn < 4; ++frame) {
        host.frame();
        drawn += renderer.draw(host.engine(), 1.0f) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 4);
    SDL_RenderFlush(running.sdl);
    EXPECT_GT(renderer.itemsFromLayer(), 20u);

    Offscreen fresh;
    {
        app::Renderer once(fresh.sdl);
        EXPECT_TRUE(once.draw(host.engine(), 1.0f));
        SDL_RenderFlush(fresh.sdl);
    }
    EXPECT_EQ(running.differingPixels(fresh, 1), 0);
}

} // namespace
