/*
 * Moves one property of a scene object along three per-axis curves, a frame at a time.
 * InitAnimation prepares scaled copies of the curves and schedules InitAnimationDelay, which
 * samples the start value and switches updates on, so it has to run before onUpdate has meaningful
 * data. Each leg of the run is described by a start, _TheStartPos, and a signed distance,
 * animationStepXYZ, which are replaced when a repeating tween turns round. The read and write
 * methods hide which property is driven, and a finished or orphaned run ends in returnToPool.
 */
#include "game/kvo/TweenController.h"

#include <stdexcept>

#include "engine/engine.h"

using Mode = KVO::Animation2D::AnimationMode;

engine::Vec3 TweenController::ChangeToMyFormat(engine::Vec3 angleOnly) {
    return {ChangeToMyFormatFloat(angleOnly.x), ChangeToMyFormatFloat(angleOnly.y), ChangeToMyFormatFloat(angleOnly.z)};
}

float TweenController::ChangeToMyFormatFloat(float angleOnly) {
    // A reading of 270 becomes -90 while 180.5 stays. Going from 350 to 10 therefore starts at -10
    // and covers 20 degrees, not -340.
    return angleOnly > 180.9f ? angleOnly - 360.0f : angleOnly;
}

void TweenController::FindAnimationStep(engine::Vec3 _from, engine::Vec3 _to) {
    ActualFrom = _from;
    _TheStartPos = _from;
    animationStepXYZ = _to - _from;
}

std::shared_ptr<engine::AnimationCurve> TweenController::SpeedCurve(const engine::AnimationCurve& curve,
                                                                    float deviation) {
    std::vector<engine::Keyframe> keys = curve.keys();
    // The first and last keys keep their values, so scaling bends the path without moving its
    // ends: values 0, 0.5, 1 with deviation 2 become 0, 1, 1. Writing i + 1 < size avoids unsigned
    // wrap-around when there are no keys.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) keys[i].value *= deviation;
    auto out = std::make_shared<engine::AnimationCurve>();
    out->setKeys(std::move(keys));
    return out;
}

void TweenController::InitAnimation() {
    setEnabled(false);
    if (!aisAnimationCurve || !aisAnimationCurve->Curve_X || !aisAnimationCurve->Curve_Y || !aisAnimationCurve->Curve_Z)
        throw std::invalid_argument("TweenController: a tween needs a curve set with a curve for each axis");
    // The working set is reused from run to run, and scaling is applied to copies, so the source
    // curves never accumulate deviations.
    if (!_aisAnimationCurve) _aisAnimationCurve = std::make_shared<KVO::KVOAnimationCurve>();
    _aisAnimationCurve->Curve_X = SpeedCurve(*aisAnimationCurve->Curve_X, DeviationOfEachCoordinate.x);
    _aisAnimationCurve->Curve_Y = SpeedCurve(*aisAnimationCurve->Curve_Y, DeviationOfEachCoordinate.y);
    _aisAnimationCurve->Curve_Z = SpeedCurve(*aisAnimationCurve->Curve_Z, DeviationOfEachCoordinate.z);
    // Converts seconds to legs: a timeLength of 4 gives 0.25, so 2 seconds after the start t is
    // 0.5.
    Inverse_timeLength = 1.0f / timeLength;
    invoke("InitAnimationDelay", Delay, [this] { InitAnimationDelay(); });
}

void TweenController::InitAnimationDelay() {
    // The target may have gone away during the delay.
    if (!objTransform) return returnToPool();
    Loops = 0;
    isAnimationGoingReverse = false;
    const engine::Vec3 v = read(*objTransform);
    // read already returns converted angles, so the goal must be in the same range before the two
    // are subtracted.
    if (animationMode == Mode::EulerAngles || animationMode == Mode::LocalEulerAngles) To = ChangeToMyFormat(To);
    ActualFrom = v;
    StartPosition = v;
    // Reverse legs overwrite To, so the forward goal is kept here for the way back.
    ActualTo = To;
    _TheStartPos = v;
    animationStepXYZ = To - v;
    setEnabled(true);
    timeAnimationStarted = engine::gameTime().time();
}

void TweenController::onUpdate() {
    engine::SceneObject* target = objTransform.get();
    if (!target) return returnToPool();
    const float t = (engine::gameTime().time() - timeAnimationStarted) * Inverse_timeLength;
    // t counts legs since the start and Loops those already finished. At t = 1.02 with Loops 0 the
    // first leg ends; if repeating, the next one begins at f = 0.02.
    if (t - Loops > 1) {
        // Lands exactly on the goal, whatever value the curve has at its end.
        write(*target, To);
        if (!Repeat) return returnToPool();
        Loops += 1;
        if (isAnimationGoingReverse) {
            To = ActualTo;
            isAnimationGoingReverse = false;
        } else {
            To = StartPosition;
            isAnimationGoingReverse = true;
        }
        // Start and step are taken from the same value, so a curve value of 1 still arrives at the
        // new To.
        _TheStartPos = ActualFrom;
        animationStepXYZ = To - ActualFrom;
    }
    if (!_aisAnimationCurve || !_aisAnimationCurve->Curve_X || !_aisAnimationCurve->Curve_Y ||
        !_aisAnimationCurve->Curve_Z) {
        engine::log().info("Animation Curve : _aisAnimationCurve is null at " + target->name());
        return returnToPool();
    }
    const float f = t - Loops;
    // With start 10, step 20 and a curve value of 0.25 the axis is at 15; a curve value above 1
    // overshoots the goal.
    ActualFrom.x = _TheStartPos.x + animationStepXYZ.x * _aisAnimationCurve->Curve_X->evaluate(f);
    ActualFrom.y = _TheStartPos.y + animationStepXYZ.y * _aisAnimationCurve->Curve_Y->evaluate(f);
    ActualFrom.z = _TheStartPos.z + animationStepXYZ.z * _aisAnimationCurve->Curve_Z->evaluate(f);
    write(*target, ActualFrom);
}

engine::Vec3 TweenController::read(const engine::SceneObject& target) const {
    switch (animationMode) {
    case Mode::Position: return target.position();
    case Mode::LocalPosition: return target.localPosition();
    case Mode::EulerAngles: return ChangeToMyFormat(target.eulerAngles());
    case Mode::LocalEulerAngles: return ChangeToMyFormat(target.localEulerAngles());
    case Mode::LocalScale: return target.localScale();
    }
    // Reached only for a mode outside the enumeration, for which write changes nothing.
    return target.position();
}

void TweenController::write(engine::SceneObject& target, engine::Vec3 v) const {
    switch (animationMode) {
    case Mode::Position: target.setPosition(v); return;
    case Mode::LocalPosition: target.setLocalPosition(v); return;
    case Mode::EulerAngles: target.setEulerAngles(v); return;
    case Mode::LocalEulerAngles: target.setLocalEulerAngles(v); return;
    case Mode::LocalScale: target.setLocalScale(v); return;
    }
}

void TweenController::returnToPool() { KVO::Animation2D::DeactivateAndAddToPool(engine::Ref<TweenController>(this)); }
