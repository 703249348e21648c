#pragma once
// The play settings on a settings panel (the title screen's and the match's):
// the switch "Pause while a panel is open", the turn time and the animation
// speed. Each time the panel is shown the controls show the stored choices;
// a change is stored at once.
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class PlaySettingsPanel : public engine::Component {
    ENGINE_COMPONENT(PlaySettingsPanel)
public:
    // Scene data.
    engine::Ref<engine::Toggle> TglPause;
    engine::Ref<engine::Text> txtTurnTime;       // the label of the turn-time control
    engine::Ref<engine::Text> txtAnimationSpeed; // the label of the speed control

    // Handlers, bound by the scene.
    void Action_Pause();           // change of TglPause
    void Action_Turn_Time();       // steps through 15 s, 30 s, 60 s and no limit
    void Action_Animation_Speed(); // switches between normal and fast

protected:
    void onEnable() override;
    bool wantsUpdate() const override { return false; }

private:
    void showStored();
};
