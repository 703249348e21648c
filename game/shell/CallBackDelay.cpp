/*
 * Runs each delayed callback as its own routine on one persistent component, so calls do not wait
 * for each other.
 */
#include "game/shell/CallBackDelay.h"

#include <cmath>
#include <exception>

#include "engine/engine.h"

CallBackDelay& CallBackDelay::Instace() {
    if (!instance) {
        auto& engine = engine::Engine::current();
        auto& object = engine.createObject("CallBackDelay");
        instance = &object.addComponent<CallBackDelay>();
        engine.dontDestroyOnLoad(object);
    }
    return *instance;
}

void CallBackDelay::LateCall(float Secounds, std::function<void()> action) {
    if (!action) return;
    // NaN needs its own test because comparing it with 0 is false; both cases become a zero delay.
    if (std::isnan(Secounds) || Secounds < 0) Secounds = 0;
    startRoutine(DelayedCall(Secounds, std::move(action)));
}

// Parameters are taken by value so that the suspended routine owns the callback during the wait.
engine::Routine CallBackDelay::DelayedCall(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{seconds};
    try {
        action();
    } catch (const std::exception& e) {
        engine::log().error(std::string("CallBackDelay: a delayed callback failed: ") + e.what());
    } catch (...) {
        engine::log().error("CallBackDelay: a delayed callback failed");
    }
}
