/*
 * Turns the events queued since the last call into one frame's held, pressed and released state,
 * replaying them in arrival order.
 */
#include "engine/input.h"

namespace engine {

void Input::beginFrame() {
    downThisFrame_.clear();
    upThisFrame_.clear();
    for (const auto& e : queuedKeys_) {
        if (e.down) {
            // Only a change of state counts: a repeated down on a held key is no new press, while
            // down then up within one queue sets both flags and leaves the key unheld.
            if (held_.insert(e.key).second) downThisFrame_.insert(e.key);
        } else if (held_.erase(e.key)) {
            upThisFrame_.insert(e.key);
        }
    }
    queuedKeys_.clear();

    framePointer_.swap(queuedPointer_);
    queuedPointer_.clear();
    pointerDownThisFrame_ = pointerUpThisFrame_ = false;
    for (const auto& s : framePointer_) {
        pointerPosition_ = s.position;
        if (s.kind == PointerSample::Kind::Down) {
            pointerHeld_ = true;
            pointerDownThisFrame_ = true;
        } else if (s.kind == PointerSample::Kind::Up) {
            pointerHeld_ = false;
            pointerUpThisFrame_ = true;
        }
    }
}

} // namespace engine
