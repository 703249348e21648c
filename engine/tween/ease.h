#pragma once
// Easing curves of the tween library. Each maps the fraction of a tween's
// duration that has passed (0..1) to the fraction of the way from the start
// value to the end value. The library's default is OutQuad. Back curves leave
// 0..1 on purpose (they overshoot); every curve maps 0 to 0 and 1 to 1.
#include <string_view>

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

// Fraction of the way at time fraction t; t is clamped to 0..1 first. A value
// outside the enumeration (a bad cast) is treated as Linear.
float evaluateEase(Ease ease, float t);

// Whether the value is one of the enumerators above.
bool isValidEase(Ease ease);

// The enumerator's name ("OutQuad"), or "?" for a value outside it.
std::string_view easeName(Ease ease);

} // namespace engine
