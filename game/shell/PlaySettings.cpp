/*
 * Reads and writes the match settings as integers in the plain preference store, saving after each
 * write. Values are checked on the way out, so a stored number that is no valid choice falls back
 * to the default, and the turn time is checked on the way in as well. The panel steps through turn
 * times by feeding turnSeconds into nextTurnSeconds and storing the result.
 */
#include "game/shell/PlaySettings.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/prefs.h"

namespace {

engine::PreferenceStore& store() { return engine::Engine::current().prefs(); }

void storeInt(const char* key, int value) {
    auto& prefs = store();
    prefs.setInt(key, value);
    prefs.save();
}

bool isTurnChoice(int seconds) {
    return std::find(PlaySettings::TurnTimeChoices.begin(), PlaySettings::TurnTimeChoices.end(), seconds) !=
           PlaySettings::TurnTimeChoices.end();
}

} // namespace

PlaySettings::AnimationSpeed PlaySettings::animationSpeed() {
    // Only 1 means fast; other stored numbers, such as 2, read as normal.
    return store().getInt(AnimationSpeedKey, 0) == 1 ? AnimationSpeed::Fast : AnimationSpeed::Normal;
}

void PlaySettings::setAnimationSpeed(AnimationSpeed speed) { storeInt(AnimationSpeedKey, static_cast<int>(speed)); }

float PlaySettings::animationFactor() { return animationSpeed() == AnimationSpeed::Fast ? 0.5f : 1.0f; }

int PlaySettings::turnSeconds() {
    const int stored = store().getInt(TurnTimeKey, DefaultTurnSeconds);
    // A stored 45 gives 30, while 0 is kept because NoTurnLimit is one of the choices.
    return isTurnChoice(stored) ? stored : DefaultTurnSeconds;
}

void PlaySettings::setTurnSeconds(int seconds) {
    storeInt(TurnTimeKey, isTurnChoice(seconds) ? seconds : DefaultTurnSeconds);
}

int PlaySettings::nextTurnSeconds(int seconds) {
    const auto it = std::find(TurnTimeChoices.begin(), TurnTimeChoices.end(), seconds);
    // Must come before std::next, which may not advance past the end.
    if (it == TurnTimeChoices.end()) return DefaultTurnSeconds;
    // Wraps at the last entry: 30 gives 60, 60 gives 0 (no limit), and 0 gives 15.
    return std::next(it) == TurnTimeChoices.end() ? TurnTimeChoices.front() : *std::next(it);
}

bool PlaySettings::pauseWhilePanelOpen() { return store().getInt(PauseWhilePanelOpenKey, 0) != 0; }

void PlaySettings::setPauseWhilePanelOpen(bool on) { storeInt(PauseWhilePanelOpenKey, on ? 1 : 0); }

std::string PlaySettings::turnTimeLabel(int seconds) {
    return seconds == NoTurnLimit ? "No limit" : std::to_string(seconds) + " s";
}

std::string PlaySettings::animationSpeedLabel(AnimationSpeed speed) {
    return speed == AnimationSpeed::Fast ? "Fast" : "Normal";
}
