#pragma once
// Easing curves of the tween library. Each maps the fraction of a tween's
// duration that has passed (0..1) to the fraction of the way from the start
// value to the end value. The library's default is OutQuad. Back curves leave
// 0..1 on purpose (they overshoot); every curve maps 0 to 0 and 1 to 1.
#include <string_view>

#include "engine/math.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {

// Overshoot of the back curves: about 10 % past the end.
inline constexpr float kBack = 1.70158f;

inline float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace detail

// Fraction of the way at time fraction t; t is clamped to 0..1 first. A value
// outside the enumeration (a bad cast) is treated as Linear. Inline: tweens
// ask it for every step.
inline float evaluateEase(Ease ease, float t) {
    // NaN compares false everywhere; map it to the start rather than let it spread.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const float u = 1 - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::OutBack: return 1 + (detail::kBack + 1) * -u * u * u + detail::kBack * u * u;
    case Ease::InBack: return (detail::kBack + 1) * t * t * t - detail::kBack * t * t;
    case Ease::OutBounce: return detail::outBounce(t);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    }
    return t;
}

// Whether the value is one of the enumerators above.
bool isValidEase(Ease ease);

// The enumerator's name ("OutQuad"), or "?" for a value outside it.
std::string_view easeName(Ease ease);

} // namespace engine
