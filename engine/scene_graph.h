#pragma once
// The scene graph's structure: it owns every scene object (by instance id),
// keeps the ordered list of roots, and makes the structural moves of the
// hierarchy (a new parent, a new place among the siblings). It runs no hooks:
// the engine decides when a move activates or deactivates a subtree.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class SceneGraph {
public:
    SceneGraph() = default;
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;
    ~SceneGraph();

    // A new object, last among the roots.
    SceneObject& create(Engine& engine, std::string name);
    // Frees the object and its components; its children stay where they are
    // (the engine frees a whole subtree, leaves first or not).
    void release(SceneObject& object);
    // The object with that instance id, while the graph owns it.
    SceneObject* byId(std::uint64_t id) const;

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Takes the object out of its parent's children (or the roots) and puts it
    // last under `parent` (or last among the roots).
    void move(SceneObject& object, SceneObject* parent);
    // Takes the object out of its parent's children (or the roots), parentless
    // and in no list, ready to be freed.
    void detach(SceneObject& object);
    std::size_t siblingCount(const SceneObject& object) const;
    int siblingIndex(const SceneObject& object) const;
    // Clamped to the list.
    void setSiblingIndex(SceneObject& object, int index);

    // The object and its descendants, depth first; with activeOnly only the
    // active part of the subtree.
    static void collectSubtree(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly);
    // Every object not being destroyed, roots in order, depth first; the list
    // is taken first, so the callback may change the tree.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;
    // Active objects only; "a/b" walks names from a root.
    SceneObject* find(std::string_view pathOrName) const;

private:
    std::vector<SceneObject*>& siblingsOf(const SceneObject& object);
    const std::vector<SceneObject*>& siblingsOf(const SceneObject& object) const;

    std::unordered_map<std::uint64_t, std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

} // namespace engine
