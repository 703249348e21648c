#pragma once
// Drives an Engine without a window: a fake clock that steps whole frames, and
// pointer and key input delivered as a person's would be (each press, move and
// release in a frame of its own). Tests, benchmarks and the driver share it.
#include <functional>

#include "engine/engine.h"

namespace engine {

class HeadlessRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessRunner(Engine& engine) : engine_(engine) {}
    Engine& engine() { return engine_; }

    void frame(float delta = kFrame) { engine_.frame(delta); }
    void frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) engine_.frame(delta);
    }
    // Runs whole frames until `seconds` of unscaled time have passed; returns
    // how many ran.
    int runFor(float seconds, float delta = kFrame);
    // Runs frames until the predicate holds or `maxSeconds` of unscaled time
    // pass; returns whether it held.
    bool runUntil(const std::function<bool()>& predicate, float maxSeconds, float delta = kFrame);
    // Requests the load and runs frames until the scene's first-activation
    // hooks have run (two frames: the load, then the first frame after it is
    // already covered because the load and its start hooks share a frame).
    void loadScene(int buildIndex);

    // ---- input, each in a frame of its own ----
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release(Vec2 screen);
    void click(Vec2 screen);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void drag(Vec2 from, Vec2 to, int steps = 8);
    void key(KeyCode key); // down in one frame, up in the next

private:
    Engine& engine_;
};

} // namespace engine
