#pragma once
// The way back to the title screen from a scene without a menu of its own
// (the Teen Patti table, the dominoes, the inventory and the dice track): the
// device's back key and the scene's small back control both load the title
// scene. A full-screen advertisement on screen keeps the key to itself.
#include "engine/component.h"
#include "game/SceneIndices.h"

class ReturnToTitle : public engine::Component {
    ENGINE_COMPONENT(ReturnToTitle)
public:
    static constexpr int TitleScene = Zandri::kTitleSceneIndex;

    // The back control: tap sound, then the title scene loads.
    void Action_Back();

protected:
    void onUpdate() override;

private:
    void leave();
};
