/*
 * Sets the object's local scale to the camera's view size, through one shared step that runs at
 * start, after a delay and on command.
 */
#include "game/kvo/Resize.h"

#include "engine/engine.h"

namespace KVO {

void Resize::onCreate() {
    // Neither onStart nor late() looks for a camera again; only Doresize does.
    if (!_Cam) _Cam = Camera::main();
}

void Resize::onStart() {
    applyScale();
    invoke("late", 0.1f, [this] { late(); });
}

void Resize::late() { applyScale(); }

void Resize::Doresize() {
    if (!_Cam) _Cam = Camera::main();
    applyScale();
}

void Resize::applyScale() {
    if (!_Cam) {
        engine::log().error("Resize: no camera to fit " + gameObject().name() + " to");
        return;
    }
    const engine::Vec2 view = _Cam->viewSize();
    gameObject().setLocalScale({view.x, view.y, 1});
}

} // namespace KVO
