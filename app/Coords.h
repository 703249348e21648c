#pragma once
// Between the engine's screen (logical pixels, origin bottom-left, y up) and
// SDL's (origin top-left, y down), and between a letterboxed window and the
// logical screen it shows.
#include <array>

#include "engine/math.h"

namespace app {

// Where the logical screen sits inside a window of `windowSize` pixels when it
// is scaled uniformly to fit and centred (the bars are the rest).
struct Letterbox {
    float scale = 1.0f;
    engine::Vec2 offset; // window pixels from the top-left corner
};
Letterbox letterboxFor(engine::Vec2 windowSize, engine::Vec2 logicalSize);

// A point in window pixels (top-left origin) to engine screen coordinates.
// Points on the bars map outside the logical screen.
engine::Vec2 windowToScreen(engine::Vec2 windowPoint, engine::Vec2 windowSize, engine::Vec2 logicalSize);

// A point in engine screen coordinates to SDL logical coordinates and back;
// the conversion is its own inverse.
constexpr engine::Vec2 flipY(engine::Vec2 p, float screenHeight) { return {p.x, screenHeight - p.y}; }

// An axis-aligned engine rectangle to the SDL rectangle covering the same pixels.
struct SdlRectF {
    float x, y, w, h;
};
constexpr SdlRectF toSdlRect(const engine::Rect& r, float screenHeight) {
    return {r.x, screenHeight - (r.y + r.height), r.width, r.height};
}

// A rectangle in the engine's world, by its corners in the order the
// RectTransform gives them: lower-left, upper-left, upper-right, lower-right.
// at(u, v) is the point at fractions (u right, v up) of it, so rotated and
// scaled rectangles map like straight ones.
struct Quad {
    std::array<engine::Vec2, 4> corners;
    engine::Vec2 at(float u, float v) const {
        const engine::Vec2 ll = corners[0];
        return ll + (corners[3] - ll) * u + (corners[1] - ll) * v;
    }
    float width() const { return (corners[3] - corners[0]).length(); }
    float height() const { return (corners[1] - corners[0]).length(); }
};

} // namespace app
