#pragma once
// Makes a panel grow from nothing each time it is shown: on enable the
// container's scale is set to 0 and tweened to 1 over 0.6 s; on disable it is
// set back to 0.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"

class ScaleAnimation : public engine::Component {
    ENGINE_COMPONENT(ScaleAnimation)
public:
    static constexpr float Duration = 0.6f;

    // Scene data: the panel content that grows.
    engine::Ref<engine::SceneObject> Container;

protected:
    void onEnable() override;
    void onDisable() override;
    bool wantsUpdate() const override { return false; }
};
