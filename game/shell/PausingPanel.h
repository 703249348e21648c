#pragma once
// On a panel of the match (settings, rules, exit question): while the panel
// is open and the player has switched on "Pause while a panel is open", the
// match stands still, paused the way the rewarded offer pauses it, through a
// time scale of 0: the turn timer, the computer's move and the scoring run
// wait in game time. The ticking of the turn timer pauses with them. Any
// number of such panels may be open; time resumes when the last one closes
// (or is destroyed with its scene).
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"

class PausingPanel : public engine::Component {
    ENGINE_COMPONENT(PausingPanel)
public:
    // Scene data: the content that grows in when the panel opens. Panels grow
    // in game time, which stands still while paused, so a pausing panel shows
    // its content at full size at once.
    engine::Ref<engine::SceneObject> Container;

    // Whether some open panel holds the match paused.
    static bool pausing();
    // Re-reads the setting for every open panel (after the player changed it).
    static void refreshAll();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    void refresh();
    void hold();
    void release();

    // Whether a live panel other than `except` holds the match paused.
    static bool othersHolding(const PausingPanel* except);

    bool holding_ = false;
    static inline bool tickWasPlaying_ = false;
    static inline std::vector<engine::Ref<PausingPanel>> panels_;
};
