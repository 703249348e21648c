#pragma once
// Components: behaviour attached to a scene object. The engine calls the hooks
// below; within one scene load, or one copy of a template, hooks run in the
// order the components were created, so a scene builder decides who
// initialises first.
//
//   onCreate    once, when the component is on an active object for the first time
//   onEnable    each time it becomes enabled and active in the hierarchy
//   onStart     once, before its first onUpdate
//   onUpdate / onFixedUpdate (every 0.02 s of game time) / onLateUpdate
//   onDisable   each time it stops being enabled and active in the hierarchy
//   onDestroy   once, when it is destroyed (only if onCreate ran)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Engine;
class SceneObject;

// Kinds of engine component that the UI looks for on many objects at once. A
// type that has one names it as kComponentKind and sets it in its
// constructor; an object remembers the kinds of every component it was
// given, so a search for a kind it never had ends at once.
enum ComponentKind : std::uint8_t {
    kKindRectTransform = 1,
    kKindGraphic = 2,
    kKindMask = 4,
    kKindCanvasGroup = 8,
    kKindCanvas = 16,
};

// The per-frame hooks, as bits: which of them a component type overrides.
enum TickHook : std::uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kAllTickHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};

class Component;

// The hooks a class overrides, told by the class its hook members are
// declared in: `&T::onUpdate` names Component's own only when no class from
// Component down to T declares onUpdate.
template <class Fixed, class Update, class Late>
constexpr std::uint8_t overriddenTickHooks() {
    using Base = void (Component::*)();
    return static_cast<std::uint8_t>((std::is_same_v<Fixed, Base> ? 0 : kHookFixedUpdate) |
                                     (std::is_same_v<Update, Base> ? 0 : kHookUpdate) |
                                     (std::is_same_v<Late, Base> ? 0 : kHookLateUpdate));
}

class Component : public Object {
public:
    Component() = default;
    // Copies (templates copied into a scene) keep designer fields and the enabled
    // flag; everything the engine tracks starts fresh.
    Component(const Component& other) : Object(other), enabled_(other.enabled_), kinds_(other.kinds_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& gameObject() const { return *state_.object; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const;

    // Timed routines. Starting one on an inactive object logs an error and
    // returns an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Delayed named invokes: call fn after `seconds` of game time, also while
    // the component is disabled; dropped if the component is destroyed first.
    void invoke(const std::string& name, float seconds, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual const char* typeName() const = 0;
    std::uint8_t kinds() const { return kinds_; }

protected:
    void addKind(ComponentKind kind) { kinds_ = static_cast<std::uint8_t>(kinds_ | kind); }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDestroy() {}

    // Tells the engine which hooks a type overrides is not worth the trouble; a
    // component that needs no per-frame call can say so to stay off the tick
    // list.
    virtual bool wantsUpdate() const { return true; }
    // The per-frame hooks the type overrides (ENGINE_COMPONENT says, for its
    // type); the engine calls only those. Every hook unless told.
    virtual std::uint8_t tickHooks() const { return kAllTickHooks; }

public:
    // The engine's side of a component: its lifecycle flags and the calls of
    // its hooks. Only the engine and scene objects can make the key, so
    // nothing else reaches them.
    class EngineKey {
        friend class Engine;
        friend class SceneObject;
        friend class Scheduler;
        EngineKey() = default;
    };
    struct EngineState {
        SceneObject* object = nullptr;
        bool created = false;
        bool started = false;
        bool startQueued = false;
        bool enabledCalled = false; // onEnable ran and onDisable has not yet
        bool destroyRequested = false;
        std::uint8_t tickHooks = 0; // wantsUpdate() and tickHooks(), asked once when attached
        std::uint64_t order = 0;    // creation sequence
    };
    EngineState& engineState(EngineKey) { return state_; }
    const EngineState& engineState(EngineKey) const { return state_; }
    // Routines and invokes of this component not yet ended or cancelled.
    std::uint32_t& scheduledCount(EngineKey) { return scheduled_; }
    std::uint32_t scheduledCount(EngineKey) const { return scheduled_; }
    void callCreate(EngineKey) { onCreate(); }
    void callEnable(EngineKey) { onEnable(); }
    void callDisable(EngineKey) { onDisable(); }
    void callStart(EngineKey) { onStart(); }
    void callFixedUpdate(EngineKey) { onFixedUpdate(); }
    void callUpdate(EngineKey) { onUpdate(); }
    void callLateUpdate(EngineKey) { onLateUpdate(); }
    void callDestroy(EngineKey) { onDestroy(); }
    std::uint8_t wantedTickHooks(EngineKey) const { return wantsUpdate() ? tickHooks() : 0; }

private:
    EngineState state_;
    bool enabled_ = true;
    std::uint8_t kinds_ = 0; // ComponentKind bits
    std::uint32_t scheduled_ = 0;
};

// Declares the copy and type-name members every component needs.
#define ENGINE_COMPONENT(Type)                                                                          \
public:                                                                                                 \
    std::unique_ptr<::engine::Component> clone() const override {                                       \
        if constexpr (std::is_copy_constructible_v<Type>) {                                             \
            return std::make_unique<Type>(*this);                                                       \
        } else {                                                                                        \
            throw std::logic_error(std::string(#Type) + " cannot be copied");                           \
        }                                                                                               \
    }                                                                                                   \
    const char* typeName() const override { return #Type; }                                             \
                                                                                                        \
protected:                                                                                              \
    std::uint8_t tickHooks() const override {                                                           \
        /* A type derived from this one without its own declaration */                                  \
        if (typeid(*this) != typeid(Type)) return ::engine::kAllTickHooks;                              \
        return ::engine::overriddenTickHooks<decltype(&Type::onFixedUpdate), decltype(&Type::onUpdate), \
                                             decltype(&Type::onLateUpdate)>();                          \
    }                                                                                                   \
                                                                                                        \
public:

} // namespace engine
