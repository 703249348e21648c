#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <iostream>
#include <memory>

#include "app/AppHost.h"
#include "app/Audio.h"
#include "app/Fonts.h"
#include "app/Input.h"
#include "app/Modes.h"
#include "app/Renderer.h"
#include "engine/device.h"

namespace app {

namespace {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// A portrait window that fits the display's usable area with a margin.
SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    const int height = std::clamp(static_cast<int>(usable.h * 0.9), 320, 1280);
    return {height * 9 / 16, height};
}

} // namespace

int runWindow(AppHost& host, std::chrono::steady_clock::time_point started) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto noDisplay = [](const std::string& why) {
        std::cerr << "zandri: cannot open a window: " << why << ".\n"
                  << "Without a display, run `zandri --driver` (automation on standard input)\n"
                  << "or `zandri --screenshot PATH --after SECONDS`, or start a virtual display first:\n"
                  << "    Xvfb :99 &   DISPLAY=:99 zandri\n";
        return kExitEnvironment;
    };
    // SDL would otherwise fall back to a driver that shows nothing to anyone.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    if (const char* video = SDL_GetCurrentVideoDriver();
        !driverChosen && video && (std::string(video) == "offscreen" || std::string(video) == "dummy"))
        return noDisplay(std::string("SDL found only its ") + video + " video driver");
    const SDL_Point size = initialWindowSize();
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Zandri", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::cerr << "zandri: cannot open a window: " << SDL_GetError()
                  << ".\nWithout a display use --driver or --screenshot, or run under Xvfb.\n";
        return kExitEnvironment;
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdl) sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!sdl) {
        std::cerr << "zandri: cannot draw into the window: " << SDL_GetError() << "\n";
        return kExitEnvironment;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.get(), &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const engine::Vec2 logical = host.engine().screenSize();
    SDL_RenderSetLogicalSize(sdl.get(), static_cast<int>(logical.x), static_cast<int>(logical.y));

    std::unique_ptr<Renderer> renderer;
    try {
        renderer = std::make_unique<Renderer>(sdl.get());
    } catch (const FontMissingError& e) {
        std::cerr << "zandri: " << e.what() << "\n";
        return kExitEnvironment;
    }
    Audio audio(host.engine().log());
    InputMapper input;

    host.loadStartScene();
    bool running = true, firstFrame = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        int windowW = 0, windowH = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(window.get(), &windowW, &windowH);
        SDL_GetRendererOutputSize(sdl.get(), &outW, &outH);
        const engine::Vec2 windowSize{static_cast<float>(windowW), static_cast<float>(windowH)};
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (input.handle(event, host.engine().input(), windowSize, logical) == InputMapper::Result::Quit)
                running = false;

        const Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) must not become one huge step.
        const float delta = static_cast<float>(std::clamp((now - last) / ticksPerSecond, 0.0, 0.1));
        last = now;
        host.frame(delta);
        audio.sync(host.engine());
        renderer->draw(host.engine(), pixelScaleFor({static_cast<float>(outW), static_cast<float>(outH)}, logical));
        SDL_RenderPresent(sdl.get());
        if (firstFrame) {
            firstFrame = false;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            host.engine().log().info("App: first frame presented " + std::to_string(ms.count()) + " ms after start");
        }
        if (host.quitRequested()) running = false;
        if (!vsync) {
            // Without vertical sync, keep to about 60 frames a second.
            const double spent = (SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
    }
    host.saveForExit();
    return 0;
}

} // namespace app
