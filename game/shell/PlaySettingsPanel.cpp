#include "game/shell/PlaySettingsPanel.h"

#include "game/shell/PanelHandlers.h"
#include "game/shell/PausingPanel.h"
#include "game/shell/PlaySettings.h"

using shell::tapSound;

void PlaySettingsPanel::onEnable() { showStored(); }

void PlaySettingsPanel::showStored() {
    // Without notification: showing the stored value is not a change.
    if (TglPause) TglPause->setIsOnWithoutNotify(PlaySettings::pauseWhilePanelOpen());
    if (txtTurnTime) txtTurnTime->text = PlaySettings::turnTimeLabel(PlaySettings::turnSeconds());
    if (txtAnimationSpeed) txtAnimationSpeed->text = PlaySettings::animationSpeedLabel(PlaySettings::animationSpeed());
}

void PlaySettingsPanel::Action_Pause() {
    tapSound();
    if (!TglPause) return;
    PlaySettings::setPauseWhilePanelOpen(TglPause->isOn());
    // A panel open right now (this one, in a match) pauses or resumes at once.
    PausingPanel::refreshAll();
}

void PlaySettingsPanel::Action_Turn_Time() {
    tapSound();
    // A new turn time applies from the next turn on.
    PlaySettings::setTurnSeconds(PlaySettings::nextTurnSeconds(PlaySettings::turnSeconds()));
    showStored();
}

void PlaySettingsPanel::Action_Animation_Speed() {
    tapSound();
    const bool fast = PlaySettings::animationSpeed() == PlaySettings::AnimationSpeed::Fast;
    PlaySettings::setAnimationSpeed(fast ? PlaySettings::AnimationSpeed::Normal : PlaySettings::AnimationSpeed::Fast);
    showStored();
}
