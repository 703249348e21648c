#pragma once
// Transform animator: animates one property of a target from a given start
// value to a given end value along one curve (its output clamped to 0..1),
// after a start delay, as one timed routine of this component per request.
// Requests are recorded under the target's name, so that StopAnimation stops
// every request on any object of that name at once. Records stay after a
// routine has finished, until StopAnimation removes them.
//
// Mode strings (exact, case-sensitive): "GP" world position, "LP" local
// position, "GE" world Euler angles, "LE" local Euler angles, "LS" local
// scale. Euler angles are interpolated as plain numbers, axis by axis.
//
// A routine ends quietly when its target is destroyed; callers should still
// stop a target's animations before destroying it. A duration of zero or less
// writes at most one value.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/curve.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"

namespace TormiTransformExtension {

class TormiAllUse : public engine::Component {
    ENGINE_COMPONENT(TormiAllUse)
public:
    using CurvePtr = std::shared_ptr<const engine::AnimationCurve>;

    // The most recently created instance.
    static inline engine::Ref<TormiAllUse> _instance;

    std::vector<engine::RoutineHandle> inst;
    std::vector<std::string> storedTransformName;
    std::string newTransformName;

    // Starts one animation; an unknown mode does nothing and records nothing.
    // Throws std::invalid_argument for a missing curve.
    void DoPosition(engine::SceneObject& x, engine::Vec3 startVector, engine::Vec3 targetVector, float startTime,
                    float durationTime, CurvePtr curve, const std::string& animationMode);
    // Stops every recorded request whose target bears x's name.
    void StopAnimation(const engine::SceneObject& x);

    // Each returns a routine that is not started yet.
    engine::Routine DoGlobalPositionCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                              engine::Vec3 targetVector, float startTime, float durationTime,
                                              CurvePtr curve);
    engine::Routine DoLocalPositionCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                             engine::Vec3 targetVector, float startTime, float durationTime,
                                             CurvePtr curve);
    engine::Routine DoGlobalEulerCoroutine(engine::SceneObject& x, engine::Vec3 startVector, engine::Vec3 targetVector,
                                           float startTime, float durationTime, CurvePtr curve);
    engine::Routine DoLocalEulerCoroutine(engine::SceneObject& x, engine::Vec3 startVector, engine::Vec3 targetVector,
                                          float startTime, float durationTime, CurvePtr curve);
    engine::Routine DoLocalScaleCoroutine(engine::SceneObject& x, engine::Vec3 startVector, engine::Vec3 targetVector,
                                          float startTime, float durationTime, CurvePtr curve);

protected:
    void onCreate() override;
    bool wantsUpdate() const override { return false; }

private:
    enum class Property { Position, LocalPosition, Euler, LocalEuler, LocalScale };
    engine::Routine Animate(engine::Ref<engine::SceneObject> x, engine::Vec3 startVector, engine::Vec3 targetVector,
                            float startTime, float durationTime, CurvePtr curve, Property property);
};

} // namespace TormiTransformExtension
