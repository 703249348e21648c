#include "app/RendererPick.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace app {

namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The GL renderer text of the context a GL-based SDL renderer made current;
// empty for other renderers.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return {};
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* text = getString(kGlRenderer);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// On Linux a machine without a render node has no GPU to use: Mesa would
// land on its CPU rasterizer, so there is no need to start it to find out.
bool noGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    return !std::filesystem::exists("/dev/dri", ec);
#else
    return false;
#endif
}

SDL_Renderer* software(SDL_Window* window) {
    // SDL would otherwise put the window's own pixels in a texture of an
    // OpenGL renderer where GLX renders directly, which Mesa's CPU
    // rasterizer also claims: the GL start-up and its heaps this choice is
    // meant to avoid. The window's native framebuffer is what it needs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

std::string nameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

} // namespace

bool isSoftwareRasterizer(std::string_view glRenderer) {
    const std::string text = lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererChoice choice, engine::Log& log) {
    // A driver named in SDL's own environment variable is taken as asked.
    if (choice == RendererChoice::Auto && std::getenv("SDL_RENDER_DRIVER")) choice = RendererChoice::Gpu;
    if (choice == RendererChoice::Auto && noGpuDevice()) {
        if (SDL_Renderer* r = software(window)) {
            log.info("App: drawing with SDL's software renderer (no GPU device)");
            return r;
        }
    }
    if (choice != RendererChoice::Software) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            const std::string gl = glRendererOf(r);
            if (choice == RendererChoice::Auto && isSoftwareRasterizer(gl)) {
                SDL_DestroyRenderer(r);
                if (SDL_Renderer* soft = software(window)) {
                    log.info("App: drawing with SDL's software renderer (the GL driver, " + gl +
                             ", rasterizes on the CPU)");
                    return soft;
                }
                r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (!r) return nullptr;
            }
            log.info("App: drawing with the " + nameOf(r) + " renderer" + (gl.empty() ? "" : " (" + gl + ")"));
            return r;
        }
        log.info(std::string("App: no GPU renderer (") + SDL_GetError() + "); drawing with SDL's software renderer");
    }
    SDL_Renderer* r = software(window);
    if (r) log.info("App: drawing with SDL's software renderer");
    return r;
}

} // namespace app
