#pragma once
// Loads the match scene (build index 1) when first active, replacing the current scene.
#include "engine/component.h"

namespace KVO {

class LoadNewLevel : public engine::Component {
    ENGINE_COMPONENT(LoadNewLevel)
protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
