/*
 * Picks the main camera and maps world units to screen pixels from the screen size and
 * orthographicSize.
 */
#include "game/kvo/Camera.h"

#include "engine/engine.h"

namespace KVO {

Camera* Camera::main() {
    auto* engine = engine::Engine::currentOrNull();
    if (!engine) return nullptr;
    for (auto* object : engine->findAllWithTag(mainCameraTag))
        for (auto* camera : object->getComponents<Camera>())
            if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

// A screen 1080 pixels high with orthographicSize 5 gives 1080 / 10 = 108; orthographicSize must
// not be zero.
float Camera::pixelsPerUnit() const { return engine().screenSize().y / (2.0f * orthographicSize); }

engine::Vec2 Camera::viewSize() const {
    const engine::Vec2 screen = engine().screenSize();
    return {2.0f * orthographicSize * screen.x / screen.y, 2.0f * orthographicSize};
}

engine::Vec3 Camera::worldToScreenPoint(engine::Vec3 world) const {
    const engine::Vec2 screen = engine().screenSize();
    const engine::Vec3 eye = gameObject().position();
    const float ppu = pixelsPerUnit();
    // The camera's own position lands on the screen centre; z stays in world units.
    return {screen.x * 0.5f + (world.x - eye.x) * ppu, screen.y * 0.5f + (world.y - eye.y) * ppu, world.z - eye.z};
}

} // namespace KVO
