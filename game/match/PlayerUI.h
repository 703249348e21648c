#pragma once
// The panel of one player seat; the match controller fills it. Holds
// references only.
#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Zandri {

class PlayerUI : public engine::Component {
    ENGINE_COMPONENT(PlayerUI)
public:
    engine::Ref<engine::SceneObject> Parent;
    engine::Ref<engine::Text> txtPlayerName;
    engine::Ref<engine::Text> txtPlayerScore;
    engine::Ref<engine::Image> ProfilePic;
    engine::Ref<engine::Image> TurnRing;
    engine::Ref<engine::Image> PlayerColorRing;
    // Running score of the seat; the winner screen ranks by it.
    std::int32_t Score = 0;

protected:
    bool wantsUpdate() const override { return false; }
};

} // namespace Zandri
