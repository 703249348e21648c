#pragma once
// The loading overlay with its message and an optional looping card
// animation. Lives in the title scene and survives scene loads, so it covers
// the change to the match scene; a second copy created by a reloaded title
// scene destroys its own scene object.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class KVOHud : public engine::Component {
    ENGINE_COMPONENT(KVOHud)
public:
    static inline engine::Ref<KVOHud> Instance;

    // Scene data.
    std::vector<engine::SpritePtr> ImageSprite;    // pictures shown while the cards are fanned out
    engine::SpritePtr Frontpart;                   // picture shown while folded
    std::vector<engine::Ref<engine::Image>> Cards; // left (0), middle (1), right (2)
    std::vector<int> RandomNos;                    // picture indices used by the card animation
    engine::Ref<engine::SceneObject> Hud;          // the overlay itself
    engine::Ref<engine::Text> HudMessage;          // the overlay's message

    // "Loading..." without the card animation.
    void ShowHud();
    // `Msg`, with the card animation.
    void ShowHud(std::string Msg);
    void HudHide();
    void HudHideFailed();  // message "Failed"
    void HudHideSuccess(); // message "Sccuess"
    void SetStart();       // starts the card animation
    void SetClose();       // stops it; nothing happens when none runs

    bool cardAnimationRunning() const { return cardAnimation_.isRunning(); }

protected:
    void onCreate() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine CardAnimation();
    void setMessage(const std::string& text);
    void setHudActive(bool on);

    engine::RoutineHandle cardAnimation_;
};
