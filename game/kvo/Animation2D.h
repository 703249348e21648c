#pragma once
// Front end of the pooled tween engine. Each tween runs on a TweenController
// of its own hidden scene object ("TweenController_<n>", kept across scene
// loads); finished controllers go back to a pool and are handed out again,
// so that starting a tween normally creates no scene object. Controllers are
// never destroyed by the engine here.
//
//     KVO::Animation2D::CacheAnimation2D(10);   // optional pre-fill
//     KVO::Animation2D::DoAnimate(card, {0, 5, 0}, Animation2D::AnimationMode::LocalPosition,
//                                 false, 0.2f, curves, 0.5f, {1, 1, 1});
//
// The pre-fill also fills the named curve table from the text resources under
// "KVOData/AnimationData": each text is read in the curve text form (see
// GeneralExtension) and stored under its resource name ("EaseIn") as a curve
// set whose three axes share that curve. Texts that do not read as a curve are
// logged and left out. Main thread only; the state is per process.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "game/kvo/KVOAnimationCurve.h"

class TweenController;

namespace KVO {

class Animation2D {
public:
    // The driven property.
    enum class AnimationMode { Position = 0, LocalPosition = 1, EulerAngles = 2, LocalEulerAngles = 3, LocalScale = 4 };
    // Part of the public vocabulary; every tween is curve-driven.
    enum class AnimationType { LERP = 0, SLERP = 1, MOVETOWARDS = 2, CURVE = 3 };

    static constexpr int MaxCachedControllers = 30;
    static constexpr const char* CurveResourceFolder = "KVOData/AnimationData";

    // Starts a tween of `myTransform` towards `to`. Throws std::invalid_argument
    // (before anything changes) for a missing curve set or a set missing a curve.
    static void DoAnimate(engine::SceneObject& myTransform, engine::Vec3 to, AnimationMode animationMode, bool repeat,
                          float delay, std::shared_ptr<KVOAnimationCurve> aisAnimCurve, float LengthOfAnimation,
                          engine::Vec3 DeviationOfEachCoordinate);
    // Pre-fills the pool once with min(size, 30) controllers.
    static void CacheAnimation2D(int size);
    // The pre-fill without the cap; only the first call does anything.
    static void CheckIfTweenControllerInitated_IfNotThenInitiate(int size);
    static engine::Ref<TweenController> CreateNew();
    // The oldest idle controller, or a new one when the pool is empty.
    static engine::Ref<TweenController> GetFromPool();
    // Stops a controller and returns it to the pool; failures are swallowed.
    static void DeactivateAndAddToPool(const engine::Ref<TweenController>& tweenCntrlr);
    static void ActivateTweenController(const engine::Ref<TweenController>& tweenCntrlr,
                                        engine::SceneObject& myTransform, engine::Vec3 to, AnimationMode animationMode,
                                        bool repeat, float delay, float timeLength,
                                        std::shared_ptr<KVOAnimationCurve> aisAnimCurve,
                                        engine::Vec3 DeviationOfEachCoordinate);
    // Returns every active tween of `myTransform` to the pool.
    static void StopAndRemoveAllAnimations(const engine::SceneObject& myTransform);
    // Throws std::out_of_range for a name the table does not hold.
    static std::shared_ptr<KVOAnimationCurve> GetKVOAnimationCurveOfName(const std::string& nameOfAnimation);
    // Reads the named curve resources into predefinedCurves.
    static void Init();

    static bool tweenControllerPoolInitiated;
    // Idle controllers, oldest first, and controllers handed out and not yet
    // returned; a controller is in at most one of them.
    static std::vector<engine::Ref<TweenController>> pool;
    static std::vector<engine::Ref<TweenController>> activeAnimationsTweens;
    // Controllers ever created; used only for their names.
    static int Counter;
    static std::map<std::string, std::shared_ptr<KVOAnimationCurve>> predefinedCurves;

    // Forgets all process-wide state (a new engine per test).
    static void ResetForTests();
};

} // namespace KVO

// Users of the handles above need the complete controller type.
#include "game/kvo/TweenController.h"
