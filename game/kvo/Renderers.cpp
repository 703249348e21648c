/*
 * Copies the shared material on first request and marks its name once; later changes to the shared
 * material do not reach the copy.
 */
#include "game/kvo/Renderers.h"

namespace KVO {

Material& Renderer::material() {
    if (!ownMaterial_) {
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownMaterial_->name += " (Instance)";
    }
    return *ownMaterial_;
}

} // namespace KVO
