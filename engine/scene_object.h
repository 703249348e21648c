#pragma once
// A node of the scene graph: name, tag, active flag, transform and components.
// Scene objects are created and owned by the Engine; hold them through
// Ref<SceneObject> wherever they may be destroyed while referenced.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Engine;

class SceneObject final : public Object {
public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag, and whether this object and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    bool isDestroyed() const { return destroyRequested_; }
    bool survivesSceneLoads() const { return persistent_; }

    // ---- transform --------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const; // world
    void setPosition(Vec3 world);
    Quat rotation() const; // world
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;

    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().applyPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().applyPoint(world); }

    // ---- hierarchy --------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world position, rotation
    // and scale; otherwise its local values are kept.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const SceneObject& ancestor) const;
    SceneObject* root();
    // Child by name path ("Panel/Button"), inactive children included.
    SceneObject* find(std::string_view path) const;
    // Full path of names from the root, joined by '/'.
    std::string path() const;

    // ---- components -------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        if (!mayHave<T>()) return nullptr;
        for (auto& c : components_)
            if (!c->engineState(Component::EngineKey{}).destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Calls fn(T&) for each live component of type T, in order, without
    // building a list; fn must not add or remove components of this object.
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const {
        if (!mayHave<T>()) return;
        for (auto& c : components_)
            if (!c->engineState(Component::EngineKey{}).destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        if (!mayHave<T>()) return out;
        for (auto& c : components_)
            if (!c->engineState(Component::EngineKey{}).destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The engine's side of a scene object: its making, the flags only the
    // lifecycle sets, the hierarchy's links and the component list's edits.
    // Only the engine and its scene graph can make the key, so nothing else
    // reaches them.
    class EngineKey {
        friend class Engine;
        friend class SceneGraph;
        EngineKey() = default;
    };
    // Made by the scene graph alone, so every scene object is the engine's
    // and goes only through its destruction.
    SceneObject(EngineKey, Engine& engine, std::string name);
    void markDestroyRequested(EngineKey) { destroyRequested_ = true; }
    void markSurvivesSceneLoads(EngineKey) { persistent_ = true; }
    // A copy's own values from its original: the active flag, the tag and the
    // local transform as they are, without hooks.
    void copyValuesFrom(EngineKey, const SceneObject& original);
    void attach(EngineKey, std::unique_ptr<Component> c) { attach(std::move(c)); }
    // Frees the component now; the engine has run its hooks.
    void eraseComponent(EngineKey, const Component& c);
    // The hierarchy's links, set by the scene graph's moves alone.
    void setParentLink(EngineKey, SceneObject* parent) { parent_ = parent; }
    std::vector<SceneObject*>& childList(EngineKey) { return children_; }

private:
    // False only when no component of T was ever attached here (see ComponentKind).
    template <class T>
    bool mayHave() const {
        if constexpr (requires { T::kComponentKind; }) return (kinds_ & T::kComponentKind) != 0;
        else return true;
    }

    void attach(std::unique_ptr<Component> c);
    std::size_t siblingCount() const;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    // The flags and the transform first, next to the object's start: what a
    // frame reads and writes of many objects shares as few cache lines as it
    // can.
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    Vec3 localPosition_{};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_ = Vec3::one();
    std::string name_;
    std::string tag_ = "Untagged";
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint8_t kinds_ = 0; // ComponentKind bits of every component attached
};

} // namespace engine
