#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/AppHost.h"
#include "app/ArtCache.h"
#include "app/Fonts.h"
#include "app/Modes.h"
#include "app/Renderer.h"
#include "app/WindowLoop.h"
#include "app/RendererPick.h"
#include "engine/device.h"

namespace app {

namespace {

// A portrait window that fits the display's usable area with a margin.
SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    const int height = std::clamp(static_cast<int>(usable.h * 0.9), 320, 1280);
    return {height * 9 / 16, height};
}

// Sets an environment variable for its lifetime and puts back what was there
// (or nothing). Only while no other thread of ours runs: setenv is not safe
// beside a getenv on another thread.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

int noDisplay(const std::string& why) {
    std::cerr << "zandri: cannot open a window: " << why << ".\n"
              << "Without a display, run `zandri --driver` (automation on standard input)\n"
              << "or `zandri --screenshot PATH --after SECONDS`, or start a virtual display first:\n"
              << "    Xvfb :99 &   DISPLAY=:99 zandri\n";
    return kExitEnvironment;
}

} // namespace

WindowLoop::WindowLoop(AppHost& host, const Options& options) : host_(host), options_(options) {}

WindowLoop::~WindowLoop() {
    audio_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<WindowLoop> WindowLoop::open(AppHost& host, const Options& options, int& exitCode) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    auto fail = [&](int code) {
        exitCode = code;
        return std::unique_ptr<WindowLoop>();
    };
    // SDL would otherwise fall back to a driver that shows nothing to anyone.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (options.requireVisibleDisplay && !driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return fail(noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set"));
    {
        // SDL's X11 video opens an input method, and the X library's own reads
        // and compiles the locale's whole compose table (some 6,000 sequences,
        // about 10 ms) for dead keys and compose sequences in typed text. The
        // game takes no typed text, only keys, so it gets an empty table; the
        // variable is put back before anything else can read it.
        ScopedEnvironment noComposeTable("XCOMPOSEFILE", "/dev/null");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(noDisplay(SDL_GetError()));
    }
    if (const char* video = SDL_GetCurrentVideoDriver();
        options.requireVisibleDisplay && !driverChosen && video &&
        (std::string(video) == "offscreen" || std::string(video) == "dummy"))
        return fail(noDisplay(std::string("SDL found only its ") + video + " video driver"));

    std::unique_ptr<WindowLoop> loop(new WindowLoop(host, options));
    const SDL_Point size = initialWindowSize();
    loop->window_ = SDL_CreateWindow("Zandri", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!loop->window_) {
        std::cerr << "zandri: cannot open a window: " << SDL_GetError()
                  << ".\nWithout a display use --driver or --screenshot, or run under Xvfb.\n";
        return fail(kExitEnvironment);
    }
    loop->sdl_ = createWindowRenderer(loop->window_, host.options().renderer, host.engine().log());
    if (!loop->sdl_) {
        std::cerr << "zandri: cannot draw into the window: " << SDL_GetError() << "\n";
        return fail(kExitEnvironment);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(loop->sdl_, &info);
    loop->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    loop->logical_ = host.engine().screenSize();
    SDL_RenderSetLogicalSize(loop->sdl_, static_cast<int>(loop->logical_.x), static_cast<int>(loop->logical_.y));

    try {
        loop->renderer_ = std::make_unique<Renderer>(loop->sdl_);
    } catch (const FontMissingError& e) {
        std::cerr << "zandri: " << e.what() << "\n";
        return fail(kExitEnvironment);
    }
    if (options.artCache) {
        loop->artCachePath_ = host.dataDir() / ArtCache::kFileName;
        loop->artCache_ = std::make_unique<ArtCache>(artIdentity({defaultFontPath(false), defaultFontPath(true)}));
        loop->artCache_->load(loop->artCachePath_);
        loop->renderer_->useArtCache(loop->artCache_.get());
        loop->renderer_->recordArt(true);
    }
    if (!options.openAudioAfterFirstFrame) loop->audio_ = std::make_unique<Audio>(host.engine().log());

    host.loadStartScene();
    loop->last_ = SDL_GetPerformanceCounter();
    loop->ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    exitCode = 0;
    return loop;
}

bool WindowLoop::mustRedraw(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) return true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: return true;
    default: return false;
    }
}

void WindowLoop::keepFirstFrameArt() {
    std::vector<std::pair<ArtCacheKey, SurfacePtr>> pictures = renderer_->takeRecordedArt();
    renderer_->recordArt(false);
    renderer_->useArtCache(nullptr);
    if (renderer_->artPainted() > 0 || pictures.size() != artCache_->size()) {
        if (artCache_->save(artCachePath_, pictures))
            host_.engine().log().info("App: kept " + std::to_string(pictures.size()) + " pictures of the first frame");
    }
    artCache_.reset(); // its pictures are textures now
}

bool WindowLoop::runFrame() {
    bool running = true;
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    const engine::Vec2 windowSize{static_cast<float>(windowW), static_cast<float>(windowH)};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A lost target loses the composed layer's pixels, a lost device
        // every texture's: they are made again, never copied as they are.
        if (event.type == SDL_RENDER_DEVICE_RESET) renderer_->discardTextures();
        else if (event.type == SDL_RENDER_TARGETS_RESET) renderer_->discardLayer();
        if (mustRedraw(event)) renderer_->invalidate();
        if (input_.handle(event, host_.engine().input(), windowSize, logical_) == InputMapper::Result::Quit)
            running = false;
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger, a hidden page) must not become one huge step.
    const float delta = static_cast<float>(std::clamp((now - last_) / ticksPerSecond_, 0.0, 0.1));
    last_ = now;
    host_.frame(delta);
    if (audio_) audio_->sync(host_.engine());
    // A frame that looks like the last one is neither drawn nor presented:
    // the window keeps showing it.
    presented_ = renderer_->draw(host_.engine(),
                                 pixelScaleFor({static_cast<float>(outW), static_cast<float>(outH)}, logical_));
    if (presented_) SDL_RenderPresent(sdl_);
    if (firstFrame_) {
        firstFrame_ = false;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              options_.started);
        // The wall clock too, so that a script that noted when it started the
        // program can count the loader's work before main() as well.
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        char clock[32];
        std::snprintf(clock, sizeof clock, "%lld.%06lld", static_cast<long long>(wall.count() / 1000000),
                      static_cast<long long>(wall.count() % 1000000));
        host_.engine().log().info("App: first frame presented " + std::to_string(ms.count()) +
                                  " ms after start (wall clock " + clock + " s)");
    } else {
        if (artCache_) keepFirstFrameArt();
        if (!audio_) {
            // What the first frame did without, opened in the frame after it.
            renderer_->loadFonts();
            audio_ = std::make_unique<Audio>(host_.engine().log());
        }
    }
    return running && !host_.quitRequested();
}

int runWindow(AppHost& host, std::chrono::steady_clock::time_point started) {
    WindowLoop::Options options;
    options.started = started;
    int exitCode = 0;
    const std::unique_ptr<WindowLoop> loop = WindowLoop::open(host, options, exitCode);
    if (!loop) return exitCode;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    try {
        for (;;) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            if (!loop->runFrame()) break;
            if (!loop->vsync() || !loop->presented()) {
                // Without vertical sync, or with nothing presented to wait for,
                // keep to about 60 frames a second.
                const double spent = (SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
                if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
            }
        }
    } catch (const FontMissingError& e) {
        // The font files are checked at start, the font library when it is
        // first needed: without it the game cannot show its texts.
        host.saveForExit();
        std::cerr << "zandri: " << e.what() << "\n";
        return kExitEnvironment;
    }
    host.saveForExit();
    return 0;
}

} // namespace app
