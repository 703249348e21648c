/*
 * Turns the object each frame by an angle proportional to the frame's time, so the speed does not
 * depend on the frame rate.
 */
#include "game/kvo/RotateObj.h"

#include "engine/engine.h"

namespace KVO {

void RotateObj::onUpdate() {
    auto& object = gameObject();
    const float degrees = _Speed * engine().time().deltaTime();
    object.setLocalRotation(object.localRotation() * engine::Quat::axisAngle({0, 0, 1}, degrees));
}

} // namespace KVO
