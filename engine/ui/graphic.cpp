/*
 * Makes sure a graphic has a rectangle, adding one at creation or on lookup.
 */
#include "engine/ui/graphic.h"

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const { return rectTransformOf(gameObject()); }

void Graphic::onCreate() { rectTransformOf(gameObject()); }

} // namespace engine
