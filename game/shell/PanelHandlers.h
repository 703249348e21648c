#pragma once
// What the handlers of the title screen and of the match share: the tap cue,
// showing a panel, and the settings and rules panels, which behave alike on
// both screens. A screen's handler passes itself; the screen holds the panel's
// objects under the same field names (SettingsUI, TglSound, TglMusic,
// TglVibration, RulesUI).
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/ui/toggle.h"
#include "game/shell/GameConstant.h"
#include "game/shell/SoundManager.h"

namespace shell {

// The tap cue of a control; silent while no sound manager exists.
inline void tapSound() {
    if (SoundManager::Instance) SoundManager::Instance->PlayTapSound();
}

// Shows or hides an object that the scene may not have.
inline void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

template <class Screen>
void openSettings(Screen& screen) {
    tapSound();
    // Without notification: setting the switches to the stored values is not
    // a change by the player and must not store anything.
    if (screen.TglVibration) screen.TglVibration->setIsOnWithoutNotify(GameConstant::VIBRATION());
    if (screen.TglSound) screen.TglSound->setIsOnWithoutNotify(SoundManager::SoundStateMusic);
    if (screen.TglMusic) screen.TglMusic->setIsOnWithoutNotify(SoundManager::SoundStateBG);
    setShown(screen.SettingsUI, true);
}

template <class Screen>
void closeSettings(Screen& screen) {
    tapSound();
    setShown(screen.SettingsUI, false);
}

// The sound and the vibration switch store their state together.
template <class Screen>
void storeSoundAndVibration(Screen& screen) {
    tapSound();
    if (screen.TglVibration) GameConstant::VIBRATION(screen.TglVibration->isOn());
    if (screen.TglSound) SoundManager::SetSoundStateMusic(screen.TglSound->isOn());
}

template <class Screen>
void storeMusic(Screen& screen) {
    tapSound();
    if (screen.TglMusic) SoundManager::StoreSoundStateBG(screen.TglMusic->isOn());
}

// The rules panel shows or hides before its cue plays.
template <class Screen>
void showRules(Screen& screen, bool shown) {
    setShown(screen.RulesUI, shown);
    tapSound();
}

} // namespace shell
