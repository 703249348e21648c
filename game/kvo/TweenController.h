#pragma once
// One running tween of the pooled tween engine (see Animation2D): drives one
// property of a target from the value it has when the run starts to `To`,
// each axis along its own curve, once or back and forth without end.
//
// States: idle (in the pool, disabled); waiting (handed out, disabled, with a
// pending "InitAnimationDelay" invoke); running (enabled, stepped every
// frame until it returns itself to the pool).
#include <memory>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "game/kvo/Animation2D.h"
#include "game/kvo/KVOAnimationCurve.h"

class TweenController : public engine::Component {
    ENGINE_COMPONENT(TweenController)
public:
    // Angles above 180.9 degrees lose 360 once; every other value (negative
    // ones included) is kept. Maps the engine's 0..360 readings to about
    // -179.1..180.9.
    static engine::Vec3 ChangeToMyFormat(engine::Vec3 angleOnly);
    static float ChangeToMyFormatFloat(float angleOnly);

    // ActualFrom = _TheStartPos = _from; animationStepXYZ = _to - _from.
    void FindAnimationStep(engine::Vec3 _from, engine::Vec3 _to);
    // Disables the controller, derives the working curves, and schedules
    // InitAnimationDelay after Delay seconds. Throws std::invalid_argument
    // when aisAnimationCurve is missing or misses a curve.
    void InitAnimation();
    // Starts the run: reads the start value and enables the controller.
    void InitAnimationDelay();
    // A copy of `curve`'s keys (wrap modes are the engine's defaults) whose
    // interior keys have their values multiplied by `deviation`.
    static std::shared_ptr<engine::AnimationCurve> SpeedCurve(const engine::AnimationCurve& curve, float deviation);

    KVO::Animation2D::AnimationMode animationMode = KVO::Animation2D::AnimationMode::Position;
    bool Repeat = false;
    engine::Ref<engine::SceneObject> objTransform;
    engine::Vec3 To{};
    float Delay = 0;
    std::shared_ptr<KVO::KVOAnimationCurve> aisAnimationCurve;
    float timeLength = 1;
    engine::Vec3 DeviationOfEachCoordinate{1, 1, 1};

    // Read-only views of the run, for tests and diagnostics.
    bool goingReverse() const { return isAnimationGoingReverse; }
    float loops() const { return Loops; }
    engine::Vec3 actualFrom() const { return ActualFrom; }
    const std::shared_ptr<KVO::KVOAnimationCurve>& workingCurves() const { return _aisAnimationCurve; }

protected:
    void onUpdate() override;

private:
    engine::Vec3 read(const engine::SceneObject& target) const;
    void write(engine::SceneObject& target, engine::Vec3 v) const;
    void returnToPool();

    bool isAnimationGoingReverse = false;
    float Loops = 0;
    engine::Vec3 StartPosition{};
    engine::Vec3 ActualTo{};
    float Inverse_timeLength = 1;
    engine::Vec3 _TheStartPos{};
    engine::Vec3 ActualFrom{};
    float timeAnimationStarted = 0;
    engine::Vec3 animationStepXYZ{};
    std::shared_ptr<KVO::KVOAnimationCurve> _aisAnimationCurve;
};
