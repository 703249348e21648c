#pragma once
// The tween library's front end: start a tween of a transform property or of
// any float, tune it through the returned handle, kill tweens by target.
//
//     engine::tweenLocalMoveY(card, 160, 1.2f).setDelay(0.2f).onComplete([] { ... });
//     engine::killTweens(card);
//
// Every tween uses the default ease (OutQuad) unless told otherwise, runs in
// scaled game time in the engine's tween phase, and reads its start value when
// it starts (after its delay). Starting a tween never stops another one on the
// same target and property: both write each frame, the later-started last.
// Durations must be finite and >= 0 (std::invalid_argument otherwise); a
// duration of 0 writes the end value in the first tween phase.
#include <cstddef>
#include <functional>

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Object;
class SceneObject;

// Local position: the whole vector, or one axis with the others untouched.
TweenHandle tweenLocalMove(SceneObject& target, Vec3 to, float duration);
TweenHandle tweenLocalMoveX(SceneObject& target, float to, float duration);
TweenHandle tweenLocalMoveY(SceneObject& target, float to, float duration);
// Local scale.
TweenHandle tweenScale(SceneObject& target, Vec3 to, float duration);
// Local rotation as Euler degrees. Each angle takes the short way round from
// the current local angle to the target: from 350 to 10 the object turns 20
// degrees forward, and a target of -15 from 0 turns 15 degrees the negative
// way. Read back afterwards, angles are in [0, 360) (-15 reads as 345).
TweenHandle tweenLocalRotate(SceneObject& target, Vec3 eulerTo, float duration);

// Any float owned by `target`: `get` and `set` are called only while the
// target is alive, and killTweens(target) finds the tween. Runs in the current
// engine.
TweenHandle tweenFloat(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);

// Ends the tweens whose target is exactly `target` (not its children or
// components) in the current engine; without `complete` the properties keep
// their last values and no callback runs. Returns how many were active.
int killTweens(const Object& target, bool complete = false);
// Active tweens of the current engine.
std::size_t activeTweenCount();

} // namespace engine
