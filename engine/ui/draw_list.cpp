#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

void findRootCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return;  // canvases below belong to this one's tree
    }
    for (SceneObject* ch : o.children()) findRootCanvases(*ch, out);
}

std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::optional<Rect> maskClip(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (Mask* m : o->getComponents<Mask>()) {
            if (!m->isActiveAndEnabled()) continue;
            if (auto* rt = o->getComponent<RectTransform>()) clip = intersect(clip, rt->screenRect());
        }
    }
    return clip;
}

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> canvases;
    for (SceneObject* r : engine.roots()) findRootCanvases(*r, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<UiDrawItem> collectDrawList(Engine& engine) {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : canvasesInDrawOrder(engine)) {
        forEachActiveInTree(canvas->gameObject(), [&](SceneObject& o) {
            for (Graphic* g : o.getComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.graphic = g;
                item.canvas = canvas;
                item.alpha = g->color.a * g->controlAlpha * effectiveGroupAlpha(o);
                for (Mask* m : o.getComponents<Mask>())
                    if (m->isActiveAndEnabled() && !m->showMaskGraphic) item.drawn = false;
                item.clip = maskClip(o);
                items.push_back(item);
            }
        });
    }
    return items;
}

} // namespace engine
