#pragma once
// A transform's local values, kept as plain data.
#include "engine/math.h"

namespace KVO {

struct Local_PositionEulersScale {
    engine::Vec3 LocalScale;
    engine::Vec3 LocalEulers;
    engine::Vec3 LocalPosition;
};

} // namespace KVO
