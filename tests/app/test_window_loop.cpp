// The window's frame on SDL's offscreen video driver: after the renderer
// reports its targets lost, the composed layer is composed again instead of
// being copied from a texture whose pixels are gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/AppHost.h"
#include "app/Renderer.h"
#include "app/WindowLoop.h"
#include "support/temp_dir.h"

namespace {

TEST(WindowLoop, LostRenderTargetsComposeTheLayerAgain) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const testsupport::TempDir dir("zandri-window-loop");
    app::AppOptions options;
    options.scene = "match";
    options.seed = 7;
    options.dataDir = dir.path();
    options.renderer = app::RendererChoice::Software;
    app::AppHost host(options, app::AppHost::Mode::Window);
    app::WindowLoop::Options loopOptions;
    loopOptions.requireVisibleDisplay = false;
    int exitCode = -1;
    auto loop = app::WindowLoop::open(host, loopOptions, exitCode);
    ASSERT_TRUE(loop) << "exit code " << exitCode;

    // The match runs, at the window's pace, until later frames draw over a
    // composed layer (the turn timer moves on every frame).
    for (int frame = 0; frame < 600 && loop->renderer().itemsFromLayer() == 0; ++frame) {
        ASSERT_TRUE(loop->runFrame());
        SDL_Delay(16);
    }
    ASSERT_GT(loop->renderer().itemsFromLayer(), 0u);
    const std::uint64_t composed = loop->renderer().layersComposed();
    // Held still from here, so that what the layer holds stays the same
    // however long a frame takes on a busy machine.
    host.engine().time().setTimeScale(0);

    for (Uint32 lost : {Uint32{SDL_RENDER_TARGETS_RESET}, Uint32{SDL_RENDER_DEVICE_RESET}}) {
        const std::uint64_t before = loop->renderer().layersComposed();
        SDL_Event event{};
        event.type = lost;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        ASSERT_TRUE(loop->runFrame());
        EXPECT_TRUE(loop->presented()) << "a lost target is drawn again";
        EXPECT_EQ(loop->renderer().layersComposed(), before + 1) << "event " << lost;
    }
    EXPECT_GE(loop->renderer().layersComposed(), composed + 2);
    loop.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace
