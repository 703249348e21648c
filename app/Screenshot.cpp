/*
 * Draws the engine's current UI into a surface in memory and writes its pixels out as a PNG. The
 * shorter overload passes the engine's screen size as the window size, so its picture has no bars.
 * Failures, exceptions from drawing included, end in a false return with the reason in the
 * caller's string.
 */
#include "app/Screenshot.h"

#include <SDL.h>
#include <png.h>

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
    // Sizes were cut to whole pixels above, so 0.9 becomes 0 and is refused.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be made");
    SurfacePtr surface = makeSurface(width, height);
    if (!surface) return fail(std::string("cannot make a picture in memory: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) return fail(std::string("cannot start the software renderer: ") + SDL_GetError());
    // SDL fits and centres the logical screen: 1600 x 900 in an 800 x 800 window is drawn 800 x
    // 450, leaving 175 rows above and below.
    SDL_RenderSetLogicalSize(sdl, static_cast<int>(logical.x), static_cast<int>(logical.y));
    std::string drawError;
    try {
        Renderer renderer(sdl);
        // A new Renderer has no earlier frame to match, so the result needs no check.
        renderer.draw(engine, pixelScaleFor(windowSize, logical));
        // SDL may batch drawing; the surface must hold it before its pixels are read.
        SDL_RenderFlush(sdl);
    } catch (const std::exception& e) {
        drawError = e.what();
    }
    // The Renderer ended with the try block, before the SDL renderer it uses.
    SDL_DestroyRenderer(sdl);
    if (!drawError.empty()) return fail(drawError);
    // Written with libpng, which the engine reads pictures with anyway: the
    // program needs no image library of SDL's for one format.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    // ARGB8888 words are B, G, R, A in memory on a little-endian machine.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
    const int written = png_image_write_to_file(&image, path.c_str(), 0, surface->pixels, surface->pitch, nullptr);
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    if (!written) {
        const std::string why = image.message;
        png_image_free(&image);
        return fail("cannot write the screenshot " + path + ": " + why);
    }
    return true;
}

} // namespace app
