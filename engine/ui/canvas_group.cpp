/*
 * Works out what the canvas groups on an object and its ancestors add up to, through one shared
 * upward walk.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace engine {

namespace {
// Calls fn for every enabled group from the object up, stopping after the
// object whose group ignores its parents.
template <class Fn>
void forEachGroup(const SceneObject& object, Fn&& fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        o->forEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
            // either.
            if (!g.enabled()) return;
            fn(g);
            // Only noted here, so that the other groups on this object still count before the walk
            // ends.
            stop = stop || g.ignoreParentGroups;
        });
        if (stop) return;
    }
}
} // namespace

float effectiveGroupAlpha(const SceneObject& object) {
    float a = 1.0f;
    // Each alpha is clamped by itself: 0.5 under 3.0 gives 0.5, not 1.5.
    forEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool groupsBlockRaycasts(const SceneObject& object) {
    // Stays true when no enabled group is found.
    bool all = true;
    forEachGroup(object, [&](const CanvasGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

bool groupsInteractable(const SceneObject& object) {
    bool all = true;
    forEachGroup(object, [&](const CanvasGroup& g) { all = all && g.interactable; });
    return all;
}

void setBlocksRaycasts(SceneObject& object, bool on) {
    if (auto* group = object.getComponent<CanvasGroup>()) group->blocksRaycasts = on;
}

} // namespace engine
