/*
 * Stops game time while at least one panel holds it. Each panel registers in a shared list from
 * creation to destruction and carries its own holding flag; the first holder sets the time scale
 * to 0 and the last one to let go sets it back to 1. Showing, hiding, destroying and a changed
 * setting all end in hold or release, which do nothing when repeated.
 */
#include "game/shell/PausingPanel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/SoundManager.h"

void PausingPanel::onCreate() { panels_.emplace_back(this); }

void PausingPanel::onDestroy() {
    release();
    std::erase_if(panels_, [this](const engine::Ref<PausingPanel>& p) { return !p || p.get() == this; });
}

void PausingPanel::onEnable() { refresh(); }

bool PausingPanel::othersHolding(const PausingPanel* except) {
    // The holders are counted from the live panels, so a panel that went away
    // with its engine never keeps a later match paused.
    std::erase_if(panels_, [](const engine::Ref<PausingPanel>& p) { return !p; });
    return std::any_of(panels_.begin(), panels_.end(),
                       [except](const engine::Ref<PausingPanel>& p) { return p.get() != except && p->holding_; });
}

bool PausingPanel::pausing() { return othersHolding(nullptr); }

void PausingPanel::onDisable() { release(); }

void PausingPanel::refreshAll() {
    std::erase_if(panels_, [](const engine::Ref<PausingPanel>& p) { return !p; });
    // Iterates over a copy, because refresh can reach othersHolding, which erases from panels_ and
    // would invalidate the iterators.
    for (const auto& panel : std::vector<engine::Ref<PausingPanel>>(panels_))
        if (PausingPanel* p = panel.get()) p->refresh();
}

void PausingPanel::refresh() {
    // The list also contains hidden panels, so the setting alone is not enough to hold.
    const bool wanted = isActiveAndEnabled() && PlaySettings::pauseWhilePanelOpen();
    if (wanted) hold();
    else release();
}

void PausingPanel::hold() {
    if (holding_) return;
    const bool first = !othersHolding(this);
    holding_ = true;
    if (first) {
        engine().time().setTimeScale(0);
        tickWasPlaying_ = false;
        // Remembers whether the tick was really playing, so that release resumes only a sound that
        // was paused here.
        if (SoundManager::Instance && SoundManager::Instance->ADSExtra &&
            SoundManager::Instance->ADSExtra->isPlaying()) {
            SoundManager::Instance->ADSExtra->pause();
            tickWasPlaying_ = true;
        }
    }
    // Done for each panel that starts to hold, not just the first: a grow tween would stand still
    // at time scale 0.
    if (Container) {
        engine::killTweens(*Container);
        Container->setLocalScale({1, 1, 1});
    }
}

void PausingPanel::release() {
    if (!holding_) return;
    holding_ = false;
    if (othersHolding(this)) return;
    engine().time().setTimeScale(1);
    if (tickWasPlaying_ && SoundManager::Instance && SoundManager::Instance->ADSExtra)
        SoundManager::Instance->ADSExtra->unPause();
    tickWasPlaying_ = false;
}
