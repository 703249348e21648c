/*
 * Reads the back key's release and picks which open panel it closes. Topmost ranks the shown
 * panels by canvas order and then by place in the hierarchy, and CloseTopmost runs the winner's
 * handler.
 */
#include "game/shell/BackKey.h"

#include <climits>
#include <utility>

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "platform/ads.h"

namespace {

// The sorting order that places an object's graphics: that of its outermost
// canvas, 0 outside any canvas.
int sortingOrderOf(const engine::SceneObject& object) {
    // Each canvas met on the way up overwrites the last, so the outermost wins: an inner order of
    // 5 under an outer 2 gives 2.
    int order = 0;
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent())
        if (const auto* canvas = o->getComponent<engine::Canvas>()) order = canvas->sortingOrder;
    return order;
}

} // namespace

bool BackKey::CoveredByAdvertisement() { return platform::ads::MobileAds::isFullScreenContentShowing(); }

bool BackKey::Released(engine::Engine& engine) {
    return engine.input().getKeyUp(engine::KeyCode::Back) && !CoveredByAdvertisement();
}

// The result points into the caller's list, so it is valid only while that list is unchanged.
const BackKey::Panel* BackKey::Topmost(engine::Engine& engine, const std::vector<Panel>& panels) {
    const Panel* top = nullptr;
    std::pair<int, long> topRank{INT_MIN, -1};
    long index = 0;
    engine.forEachObject([&](engine::SceneObject& o) {
        ++index;
        if (!o.activeInHierarchy()) return;
        for (const Panel& panel : panels) {
            if (panel.object.get() != &o) continue;
            // Pairs compare order first, then index: (1, 3) beats (0, 9), and (1, 7) beats (1, 3).
            const std::pair<int, long> rank{sortingOrderOf(o), index};
            if (rank > topRank) {
                topRank = rank;
                top = &panel;
            }
        }
    });
    return top;
}

bool BackKey::CloseTopmost(engine::Engine& engine, const std::vector<Panel>& panels) {
    const Panel* top = Topmost(engine, panels);
    if (top == nullptr) return false;
    // Copied first: the handler may change what the list refers to.
    const std::function<void()> close = top->close;
    // A panel without a handler is simply deactivated.
    if (close) close();
    else if (engine::SceneObject* object = top->object.get()) object->setActive(false);
    return true;
}
