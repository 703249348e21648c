#pragma once
// Screen helpers of the utility library.
#include "engine/math.h"
#include "engine/scene_object.h"
#include "game/kvo/Camera.h"

struct UIX {
    // The current engine's screen size in pixels.
    static float screenWidth();
    static float screenHeight();

    // The screen rectangle (x, y = lower-left corner, in pixels) covered by a
    // quad of one world unit at scale 1 on `transform`, seen by an
    // orthographic camera: the world scale times the camera's pixels per
    // unit, width and height exchanged when the world rotation about z is not
    // exactly 0, centred on the projected world position. Throws
    // std::invalid_argument when the camera's half-height is not positive.
    static engine::Rect FindRectFromQuad(const engine::SceneObject& transform, const KVO::Camera& cameraAssigned);
};
