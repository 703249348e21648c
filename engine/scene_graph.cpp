/*
 * Owns the scene objects in a map by instance id and keeps their order in plain pointer lists: the
 * roots here, the children in each parent. The parent link tells which list holds an object, so
 * moving and detaching take it out of that list before changing the link. Freeing touches the map
 * alone, so an object still in a living list must be detached first or a dangling pointer stays
 * there.
 */
#include "engine/scene_graph.h"

#include <algorithm>

#include "engine/scene_object.h"

namespace engine {

SceneGraph::~SceneGraph() = default;

SceneObject& SceneGraph::create(Engine& engine, std::string name) {
    auto owned = std::make_unique<SceneObject>(SceneObject::EngineKey{}, engine, std::move(name));
    SceneObject& o = *owned;
    objects_.emplace(o.instanceId(), std::move(owned));
    roots_.push_back(&o);
    return o;
}

void SceneGraph::release(SceneObject& object) {
    // The entry leaves the map before the destructor runs, so byId no longer finds an object being
    // freed.
    auto node = objects_.extract(object.instanceId());
    // node frees the object and its components here.
}

SceneObject* SceneGraph::byId(std::uint64_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<SceneObject*>& SceneGraph::siblingsOf(const SceneObject& object) {
    return object.parent() ? object.parent()->childList(SceneObject::EngineKey{}) : roots_;
}

const std::vector<SceneObject*>& SceneGraph::siblingsOf(const SceneObject& object) const {
    return object.parent() ? object.parent()->children() : roots_;
}

void SceneGraph::move(SceneObject& object, SceneObject* parent) {
    auto& from = siblingsOf(object);
    from.erase(std::remove(from.begin(), from.end(), &object), from.end());
    object.setParentLink(SceneObject::EngineKey{}, parent);
    (parent ? parent->childList(SceneObject::EngineKey{}) : roots_).push_back(&object);
}

void SceneGraph::detach(SceneObject& object) {
    auto& from = siblingsOf(object);
    from.erase(std::remove(from.begin(), from.end(), &object), from.end());
    object.setParentLink(SceneObject::EngineKey{}, nullptr);
}

std::size_t SceneGraph::siblingCount(const SceneObject& object) const { return siblingsOf(object).size(); }

int SceneGraph::siblingIndex(const SceneObject& object) const {
    const auto& list = siblingsOf(object);
    auto it = std::find(list.begin(), list.end(), &object);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneGraph::setSiblingIndex(SceneObject& object, int index) {
    auto& list = siblingsOf(object);
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    // The object is already out, so the size is the last place: in A, B, C, index 5 for A clamps
    // to 2 and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, &object);
}

void SceneGraph::collectSubtree(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly) {
    // Tests own flags only: an inactive object hides its whole subtree, but inactive ancestors of
    // the starting object go unnoticed.
    if (activeOnly && !object.activeSelf()) return;
    out.push_back(&object);
    for (SceneObject* ch : object.children()) collectSubtree(*ch, out, activeOnly);
}

void SceneGraph::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots_) collectSubtree(*r, all, false);
    // These are raw pointers: objects the callback marks destroyed are passed over, but none may
    // be freed during the walk.
    for (SceneObject* o : all)
        if (!o->isDestroyed()) fn(*o);
}

SceneObject* SceneGraph::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (const auto slash = pathOrName.find('/'); slash != std::string_view::npos) {
        const std::string_view head = pathOrName.substr(0, slash);
        // Roots may share a name, so a failed walk under one goes on to the next. "a/" finds
        // nothing, as the rest is empty.
        for (SceneObject* r : roots_) {
            if (r->name() != head || r->isDestroyed()) continue;
            SceneObject* o = r->find(pathOrName.substr(slash + 1));
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == pathOrName && o.activeInHierarchy()) found = &o;
    });
    return found;
}

} // namespace engine
