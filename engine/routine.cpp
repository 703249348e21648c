#include "engine/routine.h"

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
void suspendOn(Routine::Handle h, RoutineWait::Kind kind, double until, std::function<bool()> predicate = {}) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.frame = Engine::current().time().frameCount();
    w.predicate = std::move(predicate);
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    suspendOn(h, RoutineWait::Kind::Seconds, Engine::current().time().timePrecise() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    suspendOn(h, RoutineWait::Kind::SecondsRealtime, Engine::current().time().unscaledTimePrecise() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::NextFrame, 0); }

void EndOfFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::EndOfFrame, 0); }

void WaitUntil::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::Until, 0, predicate); }

} // namespace engine
