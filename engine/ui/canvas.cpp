#include "engine/ui/canvas.h"

#include <utility>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    SceneObject* parent = gameObject().parent();
    return !parent || !parent->getComponentInParent<Canvas>();
}

void Canvas::onCreate() {
    // Every engine with UI needs the canvas upkeep and the pointer events; the
    // canvas system comes first so that raycasts see this frame's screen size.
    engine().system<CanvasSystem>().add(*this);
    engine().system<EventSystem>();
    syncToScreen();
}

void Canvas::syncToScreen() {
    if (syncing_ || !isRootCanvas()) return;
    const Vec2 screen = gameObject().engine().screenSize();
    RectTransform& rt = rectTransformOf(gameObject());
    const bool sizeChanged = !appliedSize_ || !(*appliedSize_ == screen);
    const bool placed = rt.anchorMin == Vec2{0, 0} && rt.anchorMax == Vec2{0, 0} && rt.pivot == Vec2{0.5f, 0.5f} &&
                        rt.sizeDelta == screen && gameObject().position().xy() == screen * 0.5f;
    if (!sizeChanged && placed) return;

    syncing_ = true;
    // Anchored positions of the whole tree, top-down, against the old size.
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    if (appliedSize_) {
        forEachDescendant(gameObject(), [&](SceneObject& o) {
            if (auto* child = o.getComponent<RectTransform>()) kept.emplace_back(child, child->anchoredPosition());
        });
    }
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = screen;
    const Vec3 old = gameObject().position();
    gameObject().setPosition({screen.x * 0.5f, screen.y * 0.5f, old.z});
    appliedSize_ = screen;
    for (auto& [child, ap] : kept) child->setAnchoredPosition(ap);
    syncing_ = false;
}

void CanvasSystem::syncAll() {
    bool gone = false;
    // A sync runs no hooks, but the list is walked by index all the same.
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].get();
        if (!c) {
            gone = true;
            continue;
        }
        // Each root canvas's tree is its own: the order of the syncs does not matter.
        if (c->isActiveAndEnabled()) c->syncToScreen();
    }
    if (gone) std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
}

} // namespace engine
