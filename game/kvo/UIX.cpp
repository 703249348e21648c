/*
 * Reads the screen size and projects a world-space quad to a pixel rectangle.
 */
#include "game/kvo/UIX.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/engine.h"

float UIX::screenWidth() { return engine::Engine::current().screenSize().x; }

float UIX::screenHeight() { return engine::Engine::current().screenSize().y; }

engine::Rect UIX::FindRectFromQuad(const engine::SceneObject& transform, const KVO::Camera& cameraAssigned) {
    const float o = cameraAssigned.orthographicSize;
    // Written as a negated comparison so that NaN is refused too, before the divisions by o.
    if (!(o > 0) || !std::isfinite(o))
        throw std::invalid_argument("UIX::FindRectFromQuad: the camera's orthographic size must be positive");
    const engine::Vec3 s = transform.lossyScale();
    const engine::Vec3 p = cameraAssigned.worldToScreenPoint(transform.position());
    const float H = transform.engine().screenSize().y;
    // The view is 2 * o units high: scale 2, o = 5 and H = 1000 give 200 pixels.
    float w = s.x / (2 * o) * H;
    float h = s.y / (2 * o) * H;
    if (transform.eulerAngles().z != 0) std::swap(w, h);
    return {p.x - w / 2, p.y - h / 2, w, h};
}
