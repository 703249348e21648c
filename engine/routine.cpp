/*
 * Ends the coroutine frames a Routine still owns, and parks a routine on a predicate for the
 * scheduler to ask in later frames.
 */
#include "engine/routine.h"

#include <stdexcept>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Otherwise both destructors would destroy the same frame.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void detail::routineNotStarted() { throw std::logic_error("a routine waited before an engine started it"); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const Time& clock = detail::waitClocks(p);
    p.predicate = &predicate;
    p.check = detail::WaitCheck::Until;
    // Minus infinity makes the predicate due from the next frame, even at time scale 0.
    detail::waitInFrame(p, clock, detail::kNoTime);
}

} // namespace engine
