/*
 * Flattens the UI trees into one list of graphics in painting order. Root canvases are found from
 * the scene's roots and sorted, then each tree is walked parent first, and every graphic gets its
 * final alpha, clip and drawn flag on the way. Drawing reads the list forwards and pointer hits
 * read it backwards, so both agree on what lies on top.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Visits objects in hierarchy order, which the later sort relies on for ties.
void findRootCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return; // canvases below belong to this one's tree
    }
    for (SceneObject* ch : o.children()) findRootCanvases(*ch, out);
}

// No value means unclipped, which differs from an empty clip. Spans 0 to 100 and 150 to 200 do not
// meet: x0 = 150, x1 = 100, and the width is held at 0 instead of -50, so nothing shows.
std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Starts at the object itself, so a mask clips its own graphic too. A mask on an object without a
// RectTransform adds no clip.
std::optional<Rect> maskClip(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        o->forEachComponent<Mask>([&](Mask& m) {
            if (!m.isActiveAndEnabled()) return;
            if (auto* rt = o->getComponent<RectTransform>()) clip = intersect(clip, rt->screenRect());
        });
    }
    return clip;
}

// The object and its active descendants, depth first. Nothing here changes
// the tree, so the walk needs no list of its own.
void collectTree(SceneObject& o, Canvas& canvas, std::vector<UiDrawItem>& items) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    o.forEachComponent<Graphic>([&](Graphic& g) {
        if (!g.isActiveAndEnabled()) return;
        UiDrawItem item;
        item.graphic = &g;
        item.canvas = &canvas;
        item.alpha = g.color.a * g.controlAlpha * effectiveGroupAlpha(o);
        // A hidden mask graphic is still listed, because the pointer search does not look at the
        // drawn flag and can still hit it.
        o.forEachComponent<Mask>([&](Mask& m) {
            if (m.isActiveAndEnabled() && !m.showMaskGraphic) item.drawn = false;
        });
        item.clip = maskClip(o);
        items.push_back(item);
    });
    // Children follow their parent's graphics, so they are painted over them.
    for (SceneObject* ch : o.children()) collectTree(*ch, canvas, items);
}

} // namespace

void canvasesInDrawOrder(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (SceneObject* r : engine.roots()) findRootCanvases(*r, out);
    // The sort must be stable: orders 1, 0, 1 become 0, 1, 1 with the two equal canvases still in
    // hierarchy order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> canvases;
    canvasesInDrawOrder(engine, canvases);
    return canvases;
}

namespace {
void collectInto(Engine& engine, std::vector<Canvas*>& canvases, std::vector<UiDrawItem>& items) {
    canvasesInDrawOrder(engine, canvases);
    // Clearing a vector keeps its capacity, which lets DrawListBuffer reuse its storage.
    items.clear();
    for (Canvas* canvas : canvases) {
        SceneObject& root = canvas->gameObject();
        if (root.activeInHierarchy()) collectTree(root, *canvas, items);
    }
}
} // namespace

void DrawListBuffer::collect(Engine& engine) { collectInto(engine, canvases_, items_); }

std::vector<UiDrawItem> collectDrawList(Engine& engine) {
    std::vector<Canvas*> canvases;
    std::vector<UiDrawItem> items;
    collectInto(engine, canvases, items);
    return items;
}

} // namespace engine
