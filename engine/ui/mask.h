#pragma once
// Clips the pointer (and drawing) of its object's descendants to its object's
// rectangle. With showMaskGraphic off the object's own graphic is not drawn
// but still clips.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class SceneObject;

class Mask : public Component {
    ENGINE_COMPONENT(Mask)
public:
    static constexpr ComponentKind kComponentKind = kKindMask;
    Mask() { addKind(kComponentKind); }

    bool showMaskGraphic = true;

protected:
    bool wantsUpdate() const override { return false; }
};

// False when an active, enabled Mask on the object or one of its ancestors
// does not contain the screen point.
bool passesMasks(const SceneObject& object, Vec2 screen);

} // namespace engine
