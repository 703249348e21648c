#pragma once
// Helpers that find and move to the centre of an object's children.
#include "engine/math.h"
#include "engine/scene_object.h"

struct ManageCenter {
    // The object's world position when it has no children; otherwise the
    // plain average over its direct children of each child's own centre (for
    // a child with children) or world position. Every direct child weighs the
    // same, however many descendants it has.
    static engine::Vec3 GetCenterPositionOfAllChild(const engine::SceneObject& t);

    // Moves the object's pivot to the centre of its children without moving
    // them on screen: they are detached, the object moves, and they are
    // re-attached in the same order, keeping their world positions.
    static void CenterOnChildren(engine::SceneObject& t);
};
