#pragma once
// One row of a scrolling score list: the row object and its three labels.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace KVO {

class ScrollElement : public engine::Component {
    ENGINE_COMPONENT(ScrollElement)
public:
    engine::Ref<engine::SceneObject> Parent;
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::Text> Match;
    engine::Ref<engine::Text> Win;

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace KVO
