#include "engine/time.h"

#include <algorithm>

namespace engine {

int Time::advance(float unscaledDelta) {
    const float real = std::max(0.0f, unscaledDelta);
    ++frameCount_;
    unscaledDeltaTime_ = real;
    unscaledTime_ += real;
    deltaTime_ = std::min(real, kMaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    // Exponential smoothing, seeded by the first frame.
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A small epsilon keeps 0.02 + 0.02 + ... from missing a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    return steps;
}

} // namespace engine
