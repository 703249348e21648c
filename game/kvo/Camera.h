#pragma once
// The game's view of the screen: an orthographic camera looking down the z
// axis. The engine draws in screen pixels and has no camera of its own, so the
// screen-fitting helpers take their world-to-pixel scale from this component:
// the screen's full height shows 2 * orthographicSize world units, centred on
// the camera's world position.
#include "engine/component.h"
#include "engine/math.h"

namespace KVO {

class Camera : public engine::Component {
    ENGINE_COMPONENT(Camera)
public:
    static constexpr const char* mainCameraTag = "MainCamera";

    // Half of the world height the screen shows; designers set it.
    float orthographicSize = 5.0f;

    // The first active, enabled camera on an object tagged "MainCamera", or null.
    static Camera* main();

    // Screen pixels per world unit: screen height / (2 * orthographicSize).
    float pixelsPerUnit() const;
    // The world size the screen shows: (2 * orthographicSize * width / height,
    // 2 * orthographicSize).
    engine::Vec2 viewSize() const;
    // A world point in screen pixels (origin bottom-left, y up); z is the
    // point's distance in front of the camera.
    engine::Vec3 worldToScreenPoint(engine::Vec3 world) const;

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
