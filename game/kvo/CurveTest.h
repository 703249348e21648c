#pragma once
// Editor tool: builds a 0..1 curve from the local x of a row of transforms.
#include <vector>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace KVO {

class CurveTest : public engine::Component {
    ENGINE_COMPONENT(CurveTest)
public:
    engine::AnimationCurve Curve;
    std::vector<engine::Ref<engine::SceneObject>> Positions;

    // Editor command "Make Curve": one key per position at times 0, 1/n,
    // 2/n, ... with the position's local x as value, then the first key moved
    // to (0, 0) and the last to (1, 1). Logs "CurveBuild" and the key count.
    // A position that is gone keeps its time slot but adds no key; without
    // any key the curve is left as it was and an error is logged.
    void MakeCurve();

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
