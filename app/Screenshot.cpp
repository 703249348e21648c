#include "app/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "app/Paint.h"
#include "app/Renderer.h"

namespace app {

bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const engine::Vec2 size = engine.screenSize();
    SurfacePtr surface = makeSurface(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!surface) return fail(std::string("cannot make a picture in memory: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) return fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    std::string drawError;
    try {
        Renderer renderer(sdl);
        renderer.draw(engine, 1.0f);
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
