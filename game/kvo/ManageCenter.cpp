/*
 * Averages child positions recursively and moves a parent to that average while its children stay
 * in place.
 */
#include "game/kvo/ManageCenter.h"

#include <vector>

engine::Vec3 ManageCenter::GetCenterPositionOfAllChild(const engine::SceneObject& t) {
    if (t.childCount() == 0) return t.position();
    engine::Vec3 sum{};
    for (const engine::SceneObject* child : t.children())
        sum += child->childCount() > 0 ? GetCenterPositionOfAllChild(*child) : child->position();
    // Children at x = 0 and a group whose own children are at 4 and 8 give (0 + 6) / 2 = 3.
    return sum / static_cast<float>(t.childCount());
}

void ManageCenter::CenterOnChildren(engine::SceneObject& t) {
    const engine::Vec3 c = GetCenterPositionOfAllChild(t);
    // The list is copied first because detaching changes the object's children, and the second
    // loop still needs them all.
    const std::vector<engine::SceneObject*> children = t.children();
    for (engine::SceneObject* child : children) child->setParent(nullptr, true);
    t.setPosition(c);
    for (engine::SceneObject* child : children) child->setParent(&t, true);
}
