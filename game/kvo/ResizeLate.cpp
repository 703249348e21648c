/*
 * Sets the object's local scale to the main camera's view size, looking the camera up at each run
 * instead of keeping it.
 */
#include "game/kvo/ResizeLate.h"

#include "engine/engine.h"
#include "game/kvo/Camera.h"

namespace KVO {

void ResizeLate::onStart() {
    invoke("late", 0.1f, [this] { late(); });
}

void ResizeLate::late() { Doresize(); }

void ResizeLate::Doresize() {
    Camera* camera = Camera::main();
    // Without a camera the scale stays as it was.
    if (!camera) {
        engine::log().error("ResizeLate: no main camera to fit " + gameObject().name() + " to");
        return;
    }
    const engine::Vec2 view = camera->viewSize();
    gameObject().setLocalScale({view.x, view.y, 1});
}

} // namespace KVO
