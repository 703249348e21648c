#pragma once
// Where content sits inside a rectangle: three rows (upper, middle, lower)
// by three columns (left, centre, right). Text alignment and layout-group
// child alignment share it.
namespace engine {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal share of the free space left of the content: 0, 0.5 or 1.
constexpr float alignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Vertical share of the free space above the content, measured from the top:
// 0 (upper), 0.5 (middle) or 1 (lower).
constexpr float alignmentFromTop(Alignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

} // namespace engine
