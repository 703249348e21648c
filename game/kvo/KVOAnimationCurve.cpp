/*
 * Builds the three axis curves, either as separate objects or as one object shared by all axes.
 */
#include "game/kvo/KVOAnimationCurve.h"

#include <vector>

namespace KVO {

KVOAnimationCurve::KVOAnimationCurve() {
    const std::vector<engine::Keyframe> keys{engine::Keyframe(0, 0, 0, 0), engine::Keyframe(1, 1, 0, 0)};
    Curve_Z = std::make_shared<engine::AnimationCurve>(keys);
    Curve_Y = std::make_shared<engine::AnimationCurve>(keys);
    Curve_X = std::make_shared<engine::AnimationCurve>(keys);
}

// Members are initialized in declaration order, Z, Y, X, so the move must stay on Curve_X; moving
// into an earlier one would leave the later ones null.
KVOAnimationCurve::KVOAnimationCurve(CurvePtr curve) : Curve_Z(curve), Curve_Y(curve), Curve_X(std::move(curve)) {}

} // namespace KVO
