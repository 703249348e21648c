#pragma once
// Process-wide service that runs a callback once after a delay in scaled game
// time. Created on first use on a scene object "CallBackDelay" that survives
// scene loads, so pending callbacks still fire after a scene change. A
// callback that touches scene objects must check them itself (they may be gone
// by then). A callback that throws is logged as an error and does not disturb
// the other pending ones.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

class CallBackDelay : public engine::Component {
    ENGINE_COMPONENT(CallBackDelay)
public:
    // The service of the current engine; created on first use.
    static CallBackDelay& Instace();

    // Waits `Secounds` seconds of game time, then calls `action` once. Calls
    // are independent and cannot be cancelled. An empty action does nothing.
    void LateCall(float Secounds, std::function<void()> action);

    static inline engine::Ref<CallBackDelay> instance;

protected:
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine DelayedCall(float seconds, std::function<void()> action);
};
