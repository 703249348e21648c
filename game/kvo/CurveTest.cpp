/*
 * Turns the local x of Positions into evenly timed keys and stores the corrected curve.
 */
#include "game/kvo/CurveTest.h"

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "game/kvo/GeneralExtension.h"

namespace KVO {

void CurveTest::MakeCurve() {
    engine::log().info("CurveBuild");
    // Four positions give steps of 0.25, so the last key starts at 0.75.
    const float step = 1.0f / static_cast<float>(Positions.size());
    float t = 0;
    std::vector<engine::Keyframe> keys;
    for (const auto& position : Positions) {
        if (const auto* p = position.get()) keys.emplace_back(t, p->localPosition().x);
        t += step;
    }
    // Built locally so that a throw from CorrectTheCurve leaves Curve untouched.
    engine::AnimationCurve curve(std::move(keys));
    try {
        GeneralExtension::CorrectTheCurve(curve);
    } catch (const std::invalid_argument& e) {
        engine::log().error(std::string("CurveTest: ") + e.what());
        return;
    }
    Curve = std::move(curve);
    engine::log().info(std::to_string(Curve.length()));
}

} // namespace KVO
