#include "app/Paint.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace app {

SurfacePtr makeSurface(int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return SurfacePtr(s);
}

Painter::Painter(SDL_Surface& surface) : surface_(surface), width_(surface.w), height_(surface.h) {}

void Painter::blend(int x, int y, engine::Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    auto* p = static_cast<std::uint8_t*>(surface_.pixels) + y * surface_.pitch + x * 4;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    auto mix = [&](float src, std::uint8_t dst) {
        const float v = (src * sa + dst / 255.0f * da * (1 - sa)) / oa;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

void Painter::fill(const Distance& distance, const Shade& shade, float x0, float y0, float x1, float y1) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    if (SDL_MUSTLOCK(&surface_)) SDL_LockSurface(&surface_);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, shade(px, py), coverage);
        }
    if (SDL_MUSTLOCK(&surface_)) SDL_UnlockSurface(&surface_);
}

float roundedRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - radius);
    const float qy = std::fabs(py - cy) - (h / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void Painter::roundedRect(float x, float y, float w, float h, float r, engine::Color colour) {
    fill([=](float px, float py) { return roundedRectDistance(px, py, x, y, w, h, r); },
         [=](float, float) { return colour; }, x, y, x + w, y + h);
}

void Painter::roundedRect(float x, float y, float w, float h, float r, engine::Color top, engine::Color bottom) {
    fill([=](float px, float py) { return roundedRectDistance(px, py, x, y, w, h, r); },
         [=](float, float py) {
             const float t = h > 0 ? std::clamp((py - y) / h, 0.0f, 1.0f) : 0.0f;
             return engine::Color{engine::lerp(top.r, bottom.r, t), engine::lerp(top.g, bottom.g, t),
                                  engine::lerp(top.b, bottom.b, t), engine::lerp(top.a, bottom.a, t)};
         },
         x, y, x + w, y + h);
}

void Painter::roundedFrame(float x, float y, float w, float h, float r, float t, engine::Color colour) {
    fill([=](float px, float py) { return std::fabs(roundedRectDistance(px, py, x + t / 2, y + t / 2, w - t, h - t, r - t / 2)) - t / 2; },
         [=](float, float) { return colour; }, x, y, x + w, y + h);
}

void Painter::circle(float cx, float cy, float radius, engine::Color colour) {
    fill([=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; },
         [=](float, float) { return colour; }, cx - radius, cy - radius, cx + radius, cy + radius);
}

void Painter::ring(float cx, float cy, float radius, float t, engine::Color colour) {
    fill([=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - radius) - t / 2; },
         [=](float, float) { return colour; }, cx - radius - t, cy - radius - t, cx + radius + t, cy + radius + t);
}

void Painter::text(TTF_Font* font, const std::string& utf8, float cx, float cy, engine::Color colour, bool upsideDown) {
    if (!font || utf8.empty()) return;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return;
    SurfacePtr glyphs(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    if (!glyphs) return;
    const int w = glyphs->w, h = glyphs->h;
    const int left = static_cast<int>(std::lround(cx - w / 2.0f));
    const int top = static_cast<int>(std::lround(cy - h / 2.0f));
    if (SDL_MUSTLOCK(glyphs.get())) SDL_LockSurface(glyphs.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = upsideDown ? w - 1 - x : x, sy = upsideDown ? h - 1 - y : y;
            const auto* p = static_cast<const std::uint8_t*>(glyphs->pixels) + sy * glyphs->pitch + sx * 4;
            if (p[3]) blend(left + x, top + y, colour, p[3] / 255.0f);
        }
    if (SDL_MUSTLOCK(glyphs.get())) SDL_UnlockSurface(glyphs.get());
}

} // namespace app
