#pragma once
// What the event system tells a handler about the pointer.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace engine {

struct PointerEventData {
    Vec2 position;      // screen pixels, origin bottom-left
    Vec2 delta;         // movement since the previous sample
    Vec2 pressPosition; // where the press began
    int pointerId = 0;
    int button = 0; // 0: the primary button or a touch
    bool dragging = false;
    bool eligibleForClick = false;
    // The object under the pointer (topmost raycast hit) at this sample.
    Ref<SceneObject> pointerCurrentRaycast;
    // The object the press went to (a pointer-down or click handler), the raw
    // hit of the press, and the object being dragged.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    // The click handler found at the press; a release over the same one
    // without a drag is a click.
    Ref<SceneObject> pointerClick;
    bool pressed = false;
};

} // namespace engine
