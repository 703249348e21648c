#pragma once
// Three animation curves, one per axis, that drive a tween of a 3-vector. Each
// curve maps the fraction of one leg's time (0..1) to the fraction of the way
// from the leg's start to its end (0 = start, 1 = end; beyond 0..1 overshoots).
// Curve sets are shared by reference: a tween reads the caller's curves, it
// never owns them.
#include <memory>

#include "engine/curve.h"

namespace KVO {

class KVOAnimationCurve {
public:
    using CurvePtr = std::shared_ptr<engine::AnimationCurve>;

    // Each axis gets a curve of its own with the keys (0, 0) and (1, 1), both
    // with flat tangents: an ease-in, ease-out rise from 0 to 1.
    KVOAnimationCurve();
    // All three axes refer to the same curve instance.
    explicit KVOAnimationCurve(CurvePtr curve);

    CurvePtr Curve_Z;
    CurvePtr Curve_Y;
    CurvePtr Curve_X;
};

} // namespace KVO
