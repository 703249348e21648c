/*
 * Works out the new x at start and writes the whole position a moment later, with y and z as they
 * were at start.
 */
#include "game/kvo/RepositionX.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace KVO {

void RepositionX::onStart() {
    screenSize_ = engine().screenSize();
    position_ = gameObject().localPosition();
    if (!Reposition) return;
    // An x of 3 on a 1600 by 900 screen becomes 1.78 * 2.25, about 4.
    position_.x = (screenSize_.x / screenSize_.y) * (position_.x / Reference_Aspect);
    invoke("DelayRepos", 0.05f, [this] { DelayRepos(); });
}

void RepositionX::DelayRepos() { gameObject().setLocalPosition(position_); }

} // namespace KVO
