#pragma once
// Binds a scene's controls to a component's handlers the way a designer
// would, with persistent listeners. The listener holds the component through
// a checked handle, so a click that arrives after the component is gone does
// nothing.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace scenes {

// The first object named `name` below `root` (depth first, inactive ones
// included), or null.
inline engine::SceneObject* findDescendant(const engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::SceneObject* found = findDescendant(*child, name)) return found;
    }
    return nullptr;
}

// The same, but a scene that names a control it never built is a mistake in
// the scene builder: throws std::logic_error.
inline engine::SceneObject& descendant(const engine::SceneObject& root, std::string_view name) {
    if (engine::SceneObject* found = findDescendant(root, name)) return *found;
    throw std::logic_error("scene object " + std::string(name) + " not found under " + root.path());
}

// `button`'s click calls `(component.*handler)()`.
template <class C>
void bindClick(engine::Button& button, C& component, void (C::*handler)()) {
    button.onClick.addPersistentListener([target = engine::Ref<C>(&component), handler] {
        if (C* c = target.get()) (c->*handler)();
    });
}

// The button named `name` below `root`.
template <class C>
void bindClick(engine::SceneObject& root, std::string_view name, C& component, void (C::*handler)()) {
    engine::SceneObject& object = descendant(root, name);
    auto* button = object.getComponent<engine::Button>();
    if (button == nullptr) throw std::logic_error("scene object " + object.path() + " is not a button");
    bindClick(*button, component, handler);
}

// `toggle`'s change of state calls `(component.*handler)()`; the handler
// reads the new state from the toggle itself.
template <class C>
void bindChange(engine::Toggle& toggle, C& component, void (C::*handler)()) {
    toggle.onValueChanged.addPersistentListener([target = engine::Ref<C>(&component), handler](bool) {
        if (C* c = target.get()) (c->*handler)();
    });
}

} // namespace scenes
