#pragma once
// One row of the winner screen's result board. Holds references only.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Zandri {

class WinScreenPlayer : public engine::Component {
    ENGINE_COMPONENT(WinScreenPlayer)
public:
    engine::Ref<engine::SceneObject> Parent;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Image> ProfilePic;
    // The place number; seats with equal scores share one.
    engine::Ref<engine::Text> txtPlace;

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace Zandri
