#pragma once
// The order in which canvases draw their graphics, which is also the order the
// pointer sees them in reverse: root canvases by ascending sortingOrder, ties
// in hierarchy order; inside a canvas depth first, an object before its
// children and later siblings above earlier ones. Only active, enabled
// graphics of active, enabled canvases take part.
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // Colour alpha times the control's fade times the canvas groups' alpha.
    float alpha = 1.0f;
    // False for the graphic of a Mask that hides its own graphic.
    bool drawn = true;
    // Screen-space bounds of the enclosing masks, when there are any.
    std::optional<Rect> clip;
};

// A snapshot for immediate use: the pointers are valid until the tree next changes.
std::vector<UiDrawItem> collectDrawList(Engine& engine);

// The same list collected again and again into storage that is kept, so that
// a frame's raycasts and drawing allocate nothing once it has grown to size.
class DrawListBuffer {
public:
    void collect(Engine& engine);
    // Valid until the next collect() or until the tree changes.
    const std::vector<UiDrawItem>& items() const { return items_; }

private:
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> items_;
};

// Active, enabled root canvases in drawing order.
std::vector<Canvas*> canvasesInDrawOrder(Engine& engine);
// The same into a list the caller keeps (cleared first).
void canvasesInDrawOrder(Engine& engine, std::vector<Canvas*>& out);

} // namespace engine
