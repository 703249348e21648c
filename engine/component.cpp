/*
 * Forwards routine and invoke calls to the engine, which is reached through the owning object, so
 * they need an attached component; setEnabled() and the state queries also work without one.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

Engine& Component::engine() const { return state_.object->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already updated when the engine hears of the change; before attachment, only the
    // flag changes.
    if (state_.object) engine().componentEnabledChanged(*this, on);
}

bool Component::isDestroyed() const {
    return state_.destroyRequested || !state_.object || state_.object->isDestroyed();
}

// isDestroyed() has to come before activeInHierarchy(): it is true for a null object, which stops
// the dereference.
bool Component::isActiveAndEnabled() const { return enabled_ && !isDestroyed() && state_.object->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& handle) { engine().stopRoutine(handle); }

void Component::stopAllRoutines() { engine().stopAllRoutines(*this); }

void Component::invoke(const std::string& name, float seconds, std::function<void()> fn) {
    engine().scheduleInvoke(*this, name, seconds, std::move(fn));
}

void Component::cancelInvoke(const std::string& name) { engine().cancelInvoke(*this, &name); }

void Component::cancelInvoke() { engine().cancelInvoke(*this, nullptr); }

bool Component::isInvoking(const std::string& name) const { return engine().isInvoking(*this, name); }

} // namespace engine
