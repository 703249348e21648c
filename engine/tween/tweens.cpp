/*
 * Turns each tween request into a call on the pool of a TweenSystem, where the work is done. The
 * transform tweens reach the engine through their target, while the float tween, the kill and the
 * count use the current engine. Starting a tween creates the system when needed; killing and
 * counting only look for it.
 */
#include "engine/tween/tweens.h"

#include <stdexcept>
#include <utility>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

using Values = TweenPool::Values;

Values values(Vec3 v) { return {v.x, v.y, v.z}; }

// Targets of every kind travel as three numbers, and the property tells how they are read.
TweenHandle start(SceneObject& target, TweenProperty property, Values to, float duration) {
    return target.engine().system<TweenSystem>().pool().start(target, property, to, duration);
}

} // namespace

TweenHandle tweenLocalMove(SceneObject& target, Vec3 to, float duration) {
    return start(target, TweenProperty::LocalPosition, values(to), duration);
}

TweenHandle tweenLocalMoveX(SceneObject& target, float to, float duration) {
    return start(target, TweenProperty::LocalPositionX, {to, 0, 0}, duration);
}

TweenHandle tweenLocalMoveY(SceneObject& target, float to, float duration) {
    // The Y target also goes in the first slot: moving to y = 160 passes {160, 0, 0}, and the
    // property alone names the axis.
    return start(target, TweenProperty::LocalPositionY, {to, 0, 0}, duration);
}

TweenHandle tweenScale(SceneObject& target, Vec3 to, float duration) {
    return start(target, TweenProperty::LocalScale, values(to), duration);
}

TweenHandle tweenLocalRotate(SceneObject& target, Vec3 eulerTo, float duration) {
    return start(target, TweenProperty::LocalRotation, values(eulerTo), duration);
}

TweenHandle tweenFloat(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration) {
    // An empty std::function throws only when it is called, so the check reports the mistake to
    // the caller at once.
    if (!get || !set) throw std::invalid_argument("tweenFloat needs a getter and a setter");
    return Engine::current().system<TweenSystem>().pool().startCustom(
        target, TweenAccessors{std::move(get), std::move(set)}, to, duration);
}

int killTweens(const Object& target, bool complete) {
    TweenSystem* system = Engine::current().findSystem<TweenSystem>();
    // Without a system no tween can be running, so 0 is the full answer.
    return system ? system->killTweens(target, complete) : 0;
}

std::size_t activeTweenCount() {
    TweenSystem* system = Engine::current().findSystem<TweenSystem>();
    return system ? system->activeCount() : 0;
}

} // namespace engine
