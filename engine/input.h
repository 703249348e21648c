#pragma once
// Device input as the game reads it during a frame. The backend (window, driver
// or test runner) queues presses between frames; the engine turns the queue
// into this frame's state at the start of the frame.
#include <set>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class KeyCode {
    Escape,
    Back = Escape,
    Space,
    Return,
    Left,
    Right,
    Up,
    Down,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6
};

struct PointerSample {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position; // screen pixels, origin bottom-left, y up
    int pointerId = 0;
};

class Input {
public:
    // ---- backend side, between frames ----
    void queuePointer(PointerSample sample) { queuedPointer_.push_back(sample); }
    void queueKey(KeyCode key, bool down) { queuedKeys_.push_back({key, down}); }

    // ---- engine side ----
    void beginFrame();

    // ---- game side ----
    bool getKey(KeyCode key) const { return held_.count(key) != 0; }
    bool getKeyDown(KeyCode key) const { return downThisFrame_.count(key) != 0; }
    bool getKeyUp(KeyCode key) const { return upThisFrame_.count(key) != 0; }
    Vec2 mousePosition() const { return pointerPosition_; }
    bool getMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool getMouseButtonDown(int button) const { return button == 0 && pointerDownThisFrame_; }
    bool getMouseButtonUp(int button) const { return button == 0 && pointerUpThisFrame_; }
    int touchCount() const { return pointerHeld_ || pointerUpThisFrame_ ? 1 : 0; }
    // The pointer samples of this frame, in order; the UI event system reads them.
    const std::vector<PointerSample>& framePointerSamples() const { return framePointer_; }

private:
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    std::vector<PointerSample> queuedPointer_, framePointer_;
    std::vector<KeyEvent> queuedKeys_;
    std::set<KeyCode> held_, downThisFrame_, upThisFrame_;
    Vec2 pointerPosition_{};
    bool pointerHeld_ = false, pointerDownThisFrame_ = false, pointerUpThisFrame_ = false;
};

} // namespace engine
