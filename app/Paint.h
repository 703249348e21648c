#pragma once
// Painting on a 32-bit picture in memory with smooth (anti-aliased) edges: the
// program draws its card faces, card backs, avatars and controls with these
// instead of shipping image files. Shapes are given by signed distance (negative
// inside), so every edge gets the same soft one-pixel rim.
//
// Pictures are ARGB8888, the layout SDL's renderers take without converting.
// Painting is cheap where it can be: a pixel under full coverage of an opaque
// colour, or over a transparent one, is written without blending, and a shape
// that is convex along every row has only its rims measured; the pixels
// between them are filled directly.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace app {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pixel layout of every picture the program paints or draws into: SDL's
// ARGB8888 (Paint.cpp checks the value against SDL's own).
inline constexpr std::uint32_t kPixelFormat = 0x16362004u;

// A transparent ARGB8888 surface; sizes are clamped to 1..4096.
SurfacePtr makeSurface(int width, int height);

class Painter {
public:
    // The surface stays locked while the painter lives.
    explicit Painter(SDL_Surface& surface);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }

    // Blends `colour` at `coverage` (0..1) over the pixel; outside is ignored.
    void blend(int x, int y, engine::Color colour, float coverage = 1.0f) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        blendAt(row(y) + x, colour, coverage);
    }

    // Fills where the distance is negative, within the bounding box. With
    // `convexRows`, the caller promises that along every row the shape's
    // inside is one run (rounded rectangles, discs): then only the rims are
    // measured.
    template <class Distance, class Shade>
    void fill(const Distance& distance, const Shade& shade, float x0, float y0, float x1, float y1,
              bool convexRows = false);

    void roundedRect(float x, float y, float w, float h, float radius, engine::Color colour);
    // Top-to-bottom gradient.
    void roundedRect(float x, float y, float w, float h, float radius, engine::Color top, engine::Color bottom);
    void roundedFrame(float x, float y, float w, float h, float radius, float thickness, engine::Color colour);
    void circle(float cx, float cy, float radius, engine::Color colour);
    void ring(float cx, float cy, float radius, float thickness, engine::Color colour);

    // Draws UTF-8 text centred on (cx, cy) in `colour`; upside down when asked
    // (the lower corner of a card). Nothing for empty text.
    void text(TTF_Font* font, const std::string& utf8, float cx, float cy, engine::Color colour,
              bool upsideDown = false);

private:
    std::uint32_t* row(int y) {
        return reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
    }
    static void blendAt(std::uint32_t* pixel, engine::Color colour, float coverage);
    static std::uint32_t opaque(engine::Color colour);

    SDL_Surface& surface_;
    bool locked_ = false;
    std::uint8_t* pixels_ = nullptr;
    int pitch_ = 0;
    int width_, height_;
};

// Signed distance to a rounded rectangle (negative inside).
inline float roundedRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - radius);
    const float qy = std::fabs(py - cy) - (h / 2 - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

template <class Distance, class Shade>
void Painter::fill(const Distance& distance, const Shade& shade, float x0, float y0, float x1, float y1,
                   bool convexRows) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    auto paint = [&](std::uint32_t* line, int x, float px, float py, float coverage) {
        if (coverage > 0) blendAt(line + x, shade(px, py), coverage);
    };
    for (int y = iy0; y < iy1; ++y) {
        std::uint32_t* line = row(y);
        const float py = static_cast<float>(y) + 0.5f;
        auto coverageAt = [&](int x) {
            return std::clamp(0.5f - distance(static_cast<float>(x) + 0.5f, py), 0.0f, 1.0f);
        };
        if (!convexRows) {
            for (int x = ix0; x < ix1; ++x) paint(line, x, static_cast<float>(x) + 0.5f, py, coverageAt(x));
            continue;
        }
        // The left rim up to the first fully covered pixel, the right rim
        // back to the last; everything between them is inside.
        int left = ix0;
        for (; left < ix1; ++left) {
            const float c = coverageAt(left);
            if (c >= 1) break;
            paint(line, left, static_cast<float>(left) + 0.5f, py, c);
        }
        if (left == ix1) continue;
        int right = ix1 - 1;
        for (; right > left; --right) {
            const float c = coverageAt(right);
            if (c >= 1) break;
            paint(line, right, static_cast<float>(right) + 0.5f, py, c);
        }
        // Inside: an opaque colour is packed once for as long as it stays.
        engine::Color last{-1, -1, -1, -1};
        std::uint32_t packed = 0;
        for (int x = left; x <= right; ++x) {
            const engine::Color c = shade(static_cast<float>(x) + 0.5f, py);
            if (c.a < 1) {
                blendAt(line + x, c, 1.0f);
                continue;
            }
            if (!(c.r == last.r && c.g == last.g && c.b == last.b && c.a == last.a)) {
                last = c;
                packed = opaque(c);
            }
            line[x] = packed;
        }
    }
}

} // namespace app
