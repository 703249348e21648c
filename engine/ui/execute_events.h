#pragma once
// Delivery of events to components that implement an interface I: on one
// object (every active, enabled component of it implementing I, in component
// order), or on the nearest object up the hierarchy that has one.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"

namespace engine {

// True when the object has an active, enabled component implementing I.
template <class I>
bool hasHandler(const SceneObject& object) {
    for (const auto& c : object.components())
        if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor that handles I, or null.
template <class I>
SceneObject* findHandlerUpwards(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (!o->isDestroyed() && hasHandler<I>(*o)) return o;
    return nullptr;
}

// Calls fn on each handling component of the object; returns whether any was
// called. A handler may destroy or deactivate anything: components are held
// by checked handles and re-checked before each call.
template <class I, class Fn>
bool executeOn(SceneObject* object, Fn&& fn) {
    if (!object || object->isDestroyed()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// Delivers an app-defined event to the nearest object, from `object` up, that
// has a component implementing I, on all such components of it, and returns
// that object (or null when none handles it).
template <class I, class Fn>
SceneObject* sendUpwards(SceneObject& object, Fn&& fn) {
    SceneObject* target = findHandlerUpwards<I>(&object);
    if (target) executeOn<I>(target, fn);
    return target;
}

} // namespace engine
