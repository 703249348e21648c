#include "engine/ui/mask.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool passesMasks(const SceneObject& object, Vec2 screen) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (Mask* m : o->getComponents<Mask>()) {
            if (!m->isActiveAndEnabled()) continue;
            auto* rt = o->getComponent<RectTransform>();
            if (!rt || !rt->containsScreenPoint(screen)) return false;
        }
    }
    return true;
}

} // namespace engine
