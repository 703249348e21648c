#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace engine {

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) engine().componentEnabledChanged(*this, on);
}

bool Component::isDestroyed() const { return destroyRequested_ || !object_ || object_->isDestroyed(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !isDestroyed() && object_->activeInHierarchy(); }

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
