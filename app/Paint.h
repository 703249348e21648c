#pragma once
// Painting on an RGBA picture in memory with smooth (anti-aliased) edges: the
// program draws its card faces, card backs, avatars and controls with these
// instead of shipping image files. Shapes are given by signed distance (negative
// inside), so every edge gets the same soft one-pixel rim.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent RGBA32 surface; sizes are clamped to 1..4096.
SurfacePtr makeSurface(int width, int height);

class Painter {
public:
    explicit Painter(SDL_Surface& surface);
    int width() const { return width_; }
    int height() const { return height_; }

    // Blends `colour` at `coverage` (0..1) over the pixel; outside is ignored.
    void blend(int x, int y, engine::Color colour, float coverage = 1.0f);

    using Distance = std::function<float(float x, float y)>;
    using Shade = std::function<engine::Color(float x, float y)>;
    // Fills where the distance is negative, within the bounding box.
    void fill(const Distance& distance, const Shade& shade, float x0, float y0, float x1, float y1);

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
    SDL_Surface& surface_;
    int width_, height_;
};

// Signed distance to a rounded rectangle (negative inside).
float roundedRectDistance(float px, float py, float x, float y, float w, float h, float radius);

} // namespace app
