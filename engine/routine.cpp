#include "engine/routine.h"

#include <stdexcept>

#include "engine/engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
// The clocks of the engine that started the routine. Only the engine resumes
// a routine, so a routine that reaches a wait has been started.
const Time& clockOf(Routine::Handle h) {
    Engine* engine = h.promise().engine;
    if (!engine) throw std::logic_error("a routine waited before an engine started it");
    return engine->time();
}

void suspendOn(Routine::Handle h, RoutineWait::Kind kind, double until, std::function<bool()> predicate = {}) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.frame = clockOf(h).frameCount();
    w.predicate = std::move(predicate);
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    suspendOn(h, RoutineWait::Kind::Seconds, clockOf(h).timePrecise() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    suspendOn(h, RoutineWait::Kind::SecondsRealtime, clockOf(h).unscaledTimePrecise() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::NextFrame, 0); }

void EndOfFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::EndOfFrame, 0); }

void WaitUntil::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::Until, 0, predicate); }

} // namespace engine
