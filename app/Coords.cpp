/*
 * Fits the logical screen into a window and takes window points back through that fit to the
 * engine's y-up coordinates.
 */
#include "app/Coords.h"

#include <algorithm>

namespace app {

Letterbox letterboxFor(engine::Vec2 windowSize, engine::Vec2 logicalSize) {
    Letterbox box;
    // An empty size keeps scale 1, which windowToScreen can divide by.
    if (logicalSize.x <= 0 || logicalSize.y <= 0 || windowSize.x <= 0 || windowSize.y <= 0) return box;
    // A 400x300 screen in a 1000x600 window gets scale 2 and offset (100, 0).
    box.scale = std::min(windowSize.x / logicalSize.x, windowSize.y / logicalSize.y);
    box.offset = {(windowSize.x - logicalSize.x * box.scale) / 2, (windowSize.y - logicalSize.y * box.scale) / 2};
    return box;
}

engine::Vec2 windowToScreen(engine::Vec2 windowPoint, engine::Vec2 windowSize, engine::Vec2 logicalSize) {
    const Letterbox box = letterboxFor(windowSize, logicalSize);
    const engine::Vec2 logical = (windowPoint - box.offset) / box.scale;
    return flipY(logical, logicalSize.y);
}

} // namespace app
