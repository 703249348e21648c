/*
 * Turns scripted input and time into engine frames: each pointer or key change is queued first and
 * a frame run after it, and clicks and drags are chains of those steps.
 */
#include "engine/headless_runner.h"

namespace engine {

int HeadlessRunner::runFor(float seconds, float delta) {
    int n = 0;
    // The 1e-6 absorbs rounding: 100 steps of 0.01f add up to just under 1, and without it a
    // one-second run would take 101 frames. delta must be above zero.
    for (double t = 0; t + 1e-6 < seconds; t += delta, ++n) engine_.frame(delta);
    return n;
}

bool HeadlessRunner::runUntil(const std::function<bool()>& predicate, float maxSeconds, float delta) {
    // The predicate is asked before each frame and once after the last, so one that already holds
    // runs no frame.
    for (double t = 0; t <= maxSeconds; t += delta) {
        if (predicate()) return true;
        engine_.frame(delta);
    }
    return predicate();
}

void HeadlessRunner::loadScene(int buildIndex) {
    engine_.loadScene(buildIndex);
    engine_.frame(kFrame);
}

void HeadlessRunner::press(Vec2 p) {
    engine_.input().queuePointer({PointerSample::Kind::Down, p});
    frame();
}

void HeadlessRunner::move(Vec2 p) {
    engine_.input().queuePointer({PointerSample::Kind::Move, p});
    frame();
}

void HeadlessRunner::release(Vec2 p) {
    engine_.input().queuePointer({PointerSample::Kind::Up, p});
    frame();
}

void HeadlessRunner::click(Vec2 p) {
    press(p);
    release(p);
}

void HeadlessRunner::drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
    release(to);
}

void HeadlessRunner::key(KeyCode k) {
    engine_.input().queueKey(k, true);
    frame();
    engine_.input().queueKey(k, false);
    frame();
}

} // namespace engine
