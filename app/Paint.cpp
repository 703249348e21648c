/*
 * Draws shapes and text in software, straight into the pixels of an SDL surface. Each shape passes
 * fill() a distance function, negative inside the shape, a colour function and the bounds to
 * cover; text goes pixel by pixel through blend(). Colours are stored with straight alpha, as ARGB
 * in 32 bits. A Painter keeps a reference to its surface and may hold its lock, so it must be gone
 * before the surface is freed or blitted.
 */
#include "app/Paint.h"

#include <SDL.h>

#include "app/Fonts.h"

namespace app {

// opaque(), blendAt() and text() shift channels by hand and rely on this layout: alpha in the top
// byte, then red, green and blue.
static_assert(kPixelFormat == SDL_PIXELFORMAT_ARGB8888);

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SurfacePtr makeSurface(int width, int height) {
    // A size of 0 or less still gives a surface one pixel wide or high. The result is null when
    // SDL cannot create it.
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (s) SDL_FillRect(s, nullptr, 0);
    return SurfacePtr(s);
}

Painter::Painter(SDL_Surface& surface) : surface_(surface), width_(surface.w), height_(surface.h) {
    // locked_ records a lock that was really taken, so the destructor does not release one that
    // failed.
    if (SDL_MUSTLOCK(&surface_)) locked_ = SDL_LockSurface(&surface_) == 0;
    // Read only after locking, because a surface that needs the lock may have no valid pixel
    // pointer before it. The pitch is in bytes, hence the byte pointer.
    pixels_ = static_cast<std::uint8_t*>(surface_.pixels);
    pitch_ = surface_.pitch;
    // Without pixels (a lock that failed) nothing is painted.
    if (!pixels_) width_ = height_ = 0;
}

Painter::~Painter() {
    if (locked_) SDL_UnlockSurface(&surface_);
}

namespace {

// 0..1 to 0..255, rounded to nearest (no library call: this runs per pixel).
std::uint32_t byte(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

// Ignores the colour's own alpha: (1, 0.5, 0) gives 0xffff8000 whatever c.a is.
std::uint32_t Painter::opaque(engine::Color c) { return 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b); }

void Painter::blendAt(std::uint32_t* pixel, engine::Color c, float coverage) {
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    // Nothing to add, so the pixel stays as it is; this also keeps the division by oa below away
    // from zero.
    if (sa <= 0) return;
    const std::uint32_t dst = *pixel;
    const std::uint32_t dstAlpha = dst >> 24;
    // Straight alpha: an opaque source or a transparent destination takes
    // the source as it is (the blend below gives the same there).
    if (sa >= 1 || dstAlpha == 0) {
        *pixel = byte(sa) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        return;
    }
    const float da = static_cast<float>(dstAlpha) / 255.0f;
    // Source over destination: what the source leaves uncovered shows the destination, weighted by
    // its own alpha.
    const float oa = sa + da * (1 - sa);
    auto mix = [&](float src, int shift) {
        const float d = static_cast<float>(dst >> shift & 0xff) / 255.0f;
        // The weighted sum has alpha multiplied in, and dividing by oa makes it straight again.
        // White at alpha 0.5 over opaque black: oa is 1, each channel is 0.5 and is stored as 128.
        return byte((src * sa + d * da * (1 - sa)) / oa) << shift;
    };
    *pixel = byte(oa) << 24 | mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}

void Painter::roundedRect(float x, float y, float w, float h, float r, engine::Color colour) {
    fill([=](float px, float py) { return roundedRectDistance(px, py, x, y, w, h, r); },
         [=](float, float) { return colour; }, x, y, x + w, y + h, true);
}

void Painter::roundedRect(float x, float y, float w, float h, float r, engine::Color top, engine::Color bottom) {
    fill([=](float px, float py) { return roundedRectDistance(px, py, x, y, w, h, r); },
         [=](float, float py) {
             // Share of the way down, from the top edge: with y 10 and h 40, a pixel at 20 gets
             // 0.25. A height of 0 takes the top colour instead of dividing by it.
             const float t = h > 0 ? std::clamp((py - y) / h, 0.0f, 1.0f) : 0.0f;
             return engine::Color{engine::lerp(top.r, bottom.r, t), engine::lerp(top.g, bottom.g, t),
                                  engine::lerp(top.b, bottom.b, t), engine::lerp(top.a, bottom.a, t)};
         },
         x, y, x + w, y + h, true);
}

void Painter::roundedFrame(float x, float y, float w, float h, float r, float t, engine::Color colour) {
    fill(
        [=](float px, float py) {
            // Measures from a centre line set in by half the thickness, so the whole stroke lies
            // inside the rectangle. With x 0, w 100 and t 4 the line runs from 2 to 98, and the
            // sides cover 0 to 4 and 96 to 100.
            return std::fabs(roundedRectDistance(px, py, x + t / 2, y + t / 2, w - t, h - t, r - t / 2)) - t / 2;
        },
        [=](float, float) { return colour; }, x, y, x + w, y + h);
}

void Painter::circle(float cx, float cy, float radius, engine::Color colour) {
    fill([=](float px, float py) { return length(px - cx, py - cy) - radius; }, [=](float, float) { return colour; },
         cx - radius, cy - radius, cx + radius, cy + radius, true);
}

void Painter::ring(float cx, float cy, float radius, float t, engine::Color colour) {
    // Unlike roundedFrame, the stroke straddles the given radius: radius 20 and t 4 cover 18 to
    // 22. The bounds reach out by the full t, which leaves t / 2 to spare.
    fill([=](float px, float py) { return std::fabs(length(px - cx, py - cy) - radius) - t / 2; },
         [=](float, float) { return colour; }, cx - radius - t, cy - radius - t, cx + radius + t, cy + radius + t);
}

void Painter::text(TTF_Font* font, const std::string& utf8, float cx, float cy, engine::Color colour, bool upsideDown) {
    if (!font || utf8.empty()) return;
    SDL_Surface* raw = Fonts::renderLine(font, utf8);
    if (!raw) return;
    // Converted so that alpha is sure to be in the top byte when read below. The raw surface
    // belongs to this function and is freed whether or not the conversion worked.
    SurfacePtr glyphs(SDL_ConvertSurfaceFormat(raw, kPixelFormat, 0));
    SDL_FreeSurface(raw);
    if (!glyphs) return;
    const int w = glyphs->w, h = glyphs->h;
    const int left = static_cast<int>(std::lround(cx - w / 2.0f));
    const int top = static_cast<int>(std::lround(cy - h / 2.0f));
    if (SDL_MUSTLOCK(glyphs.get())) SDL_LockSurface(glyphs.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Mirroring both axes turns the text by 180 degrees about its centre; with w 10,
            // column 0 reads column 9.
            const int sx = upsideDown ? w - 1 - x : x, sy = upsideDown ? h - 1 - y : y;
            const auto* p = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                            sy * glyphs->pitch) +
                            sx;
            // Only the glyph's alpha is used, as coverage for the requested colour; its white is
            // ignored and empty pixels are skipped.
            if (const Uint32 alpha = *p >> 24) blend(left + x, top + y, colour, static_cast<float>(alpha) / 255.0f);
        }
    if (SDL_MUSTLOCK(glyphs.get())) SDL_UnlockSurface(glyphs.get());
}

} // namespace app
