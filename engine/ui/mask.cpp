/*
 * Tests a point against the masks on an object and its ancestors, stopping at the first object
 * that rejects it.
 */
#include "engine/ui/mask.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool passesMasks(const SceneObject& object, Vec2 screen) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool inside = true;
        o->forEachComponent<Mask>([&](Mask& m) {
            if (!inside || !m.isActiveAndEnabled()) return;
            auto* rt = o->getComponent<RectTransform>();
            // A mask without a rectangle contains no point.
            inside = rt && rt->containsScreenPoint(screen);
        });
        if (!inside) return false;
    }
    return true;
}

} // namespace engine
