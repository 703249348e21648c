#pragma once
// Game clocks. The scaled clock follows the global time scale; a time scale of
// 0 holds every wait counted in game time. Values are read by game code during
// a frame and advanced only by the engine at the start of each frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float time() const { return static_cast<float>(time_); }
    double timePrecise() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimePrecise() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return timeScale_; }
    // Negative scales are refused (clamped to 0).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    std::uint64_t frameCount() const { return frameCount_; }

    // Engine side: start a frame that follows `unscaledDelta` seconds of real time.
    // Returns the number of fixed steps due in this frame.
    int advance(float unscaledDelta);

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float timeScale_ = 1;
    double fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
};

} // namespace engine
