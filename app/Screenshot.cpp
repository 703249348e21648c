#include "app/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "app/Paint.h"
#include "app/Renderer.h"

namespace app {

bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error) {
    return renderToPng(engine, path, error, engine.screenSize());
}

bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error, engine::Vec2 windowSize) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const engine::Vec2 logical = engine.screenSize();
    const int width = static_cast<int>(windowSize.x), height = static_cast<int>(windowSize.y);
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be made");
    SurfacePtr surface = makeSurface(width, height);
    if (!surface) return fail(std::string("cannot make a picture in memory: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) return fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    SDL_RenderSetLogicalSize(sdl, static_cast<int>(logical.x), static_cast<int>(logical.y));
    std::string drawError;
    try {
        Renderer renderer(sdl);
        renderer.draw(engine, pixelScaleFor(windowSize, logical));
        SDL_RenderFlush(sdl);
    } catch (const std::exception& e) {
        drawError = e.what();
    }
    SDL_DestroyRenderer(sdl);
    if (!drawError.empty()) return fail(drawError);
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        return fail("cannot write the screenshot " + path + ": " + IMG_GetError());
    return true;
}

} // namespace app
