#pragma once
// The game in a window: the window, its renderer, sound and input, and the
// frame that runs them once. The desktop's runWindow calls runFrame() in a
// loop of its own; the browser calls it from the page's animation frames.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/Audio.h"
#include "app/Input.h"
#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace app {

class AppHost;
class ArtCache;
class Renderer;

class WindowLoop {
public:
    struct Options {
        // The desktop refuses a display nobody sees (no DISPLAY, or SDL's
        // offscreen driver picked on its own); the browser always has one.
        bool requireVisibleDisplay = true;
        // The sound device opens after the first frame, which need not wait
        // for it (a browser plays nothing before the page's first tap anyway).
        bool openAudioAfterFirstFrame = true;
        // The first frame's pictures are kept in the data folder and taken
        // from there by the next start instead of being painted again.
        bool artCache = true;
        // When the process began, for the start-up time line in the log.
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    };

    // Opens the window and loads the start scene. On failure writes the
    // reason to standard error, sets `exitCode` and returns nothing.
    static std::unique_ptr<WindowLoop> open(AppHost& host, const Options& options, int& exitCode);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // One frame: window events and input, the game, sound, and drawing and
    // presenting when the picture changed (or the window was exposed or
    // resized). False once the window closed or the game asked to quit.
    bool runFrame();
    // Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // Whether the last frame presented a new picture.
    bool presented() const { return presented_; }
    const Renderer& renderer() const { return *renderer_; }

private:
    WindowLoop(AppHost& host, const Options& options);
    // Events after which the window's picture must be drawn again.
    static bool mustRedraw(const SDL_Event& event);
    // After the first frame: writes its pictures to the cache file unless
    // they all came from it, and stops using the cache.
    void keepFirstFrameArt();

    AppHost& host_;
    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ArtCache> artCache_;
    std::filesystem::path artCachePath_;
    std::unique_ptr<Audio> audio_;
    InputMapper input_;
    engine::Vec2 logical_;
    bool vsync_ = false;
    bool firstFrame_ = true;
    bool presented_ = false;
    std::uint64_t last_ = 0;
    double ticksPerSecond_ = 1.0;
};

} // namespace app
