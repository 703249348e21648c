#pragma once
// Walks of the scene tree that the UI needs. Each walk collects the objects
// first and then calls back, so a callback may change the tree safely; objects
// already marked for destruction are skipped.
#include <vector>

#include "engine/scene_object.h"

namespace engine {

namespace detail {
inline void collectTree(SceneObject& o, std::vector<SceneObject*>& out, bool activeOnly) {
    if (o.isDestroyed() || (activeOnly && !o.activeSelf())) return;
    out.push_back(&o);
    for (SceneObject* ch : o.children()) collectTree(*ch, out, activeOnly);
}
} // namespace detail

// The object and its active descendants, depth first, if the object itself is
// active in the hierarchy.
template <class Fn>
void forEachActiveInTree(SceneObject& root, Fn&& fn) {
    if (!root.activeInHierarchy()) return;
    std::vector<SceneObject*> all;
    detail::collectTree(root, all, true);
    for (SceneObject* o : all) fn(*o);
}

// Every descendant (not the object itself), inactive ones included, depth first.
template <class Fn>
void forEachDescendant(SceneObject& root, Fn&& fn) {
    std::vector<SceneObject*> all;
    detail::collectTree(root, all, false);
    for (std::size_t i = 1; i < all.size(); ++i) fn(*all[i]);
}

} // namespace engine
