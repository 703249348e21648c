#include "engine/routine.h"

#include <stdexcept>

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

void detail::routineNotStarted() { throw std::logic_error("a routine waited before an engine started it"); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    detail::suspendOn(h, RoutineWait::Kind::Until);
    auto& w = h.promise().wait;
    w.until = detail::kNoTime;
    w.predicate = &predicate;
}

} // namespace engine
