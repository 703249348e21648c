/*
 * Passes two switches through the encrypted store: a read fetches the stored integer and refreshes
 * the static mirror, while a write sets the integer and the mirror and then saves.
 */
#include "game/shell/GameConstant.h"

#include "game/kvo/PlayerPrefsX.h"

namespace {

bool readSwitch(const char* key, bool& mirror) {
    // Starts at 0, so a call that leaves it untouched reads as off.
    int stored = 0;
    KVO::PlayerPrefsX::GetInt(key, stored); // a failed check leaves -1, which reads as on
    mirror = stored != 0;
    return mirror;
}

void writeSwitch(const char* key, bool value, bool& mirror) {
    KVO::PlayerPrefsX::SetInt(key, value ? 1 : 0);
    mirror = value;
    KVO::PlayerPrefsX::Save();
}

} // namespace

bool GameConstant::VIBRATION() { return readSwitch(VibrationKey, vibration); }
void GameConstant::VIBRATION(bool value) { writeSwitch(VibrationKey, value, vibration); }
bool GameConstant::NOTIFICATION() { return readSwitch(NotificationKey, notification); }
void GameConstant::NOTIFICATION(bool value) { writeSwitch(NotificationKey, value, notification); }
