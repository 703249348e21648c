/*
 * Ties three switches to integers in the preference store. Showing the panel copies the stored
 * values into the switches, and each handler copies its own switch back and saves at once. The
 * static getters read the store on each call, so other code can ask for a choice without a panel.
 */
#include "game/shell/CardOptionsPanel.h"

#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/shell/PanelHandlers.h"

namespace {

engine::PreferenceStore& prefs() { return engine::Engine::current().prefs(); }

void store(std::string_view key, bool on) {
    prefs().setInt(std::string(key), on ? 1 : 0);
    prefs().save();
}

using shell::tapSound;

} // namespace

bool CardOptionsPanel::fourColourDeck() { return prefs().getInt(std::string(FourColourDeckKey), 0) != 0; }
// The default of 1 makes a missing key read as on; the two other getters default to 0, off.
bool CardOptionsPanel::hintInMultiSeat() { return prefs().getInt(std::string(HintInMultiSeatKey), 1) != 0; }
bool CardOptionsPanel::privateHandOver() { return prefs().getInt(std::string(PrivateHandOverKey), 0) != 0; }

void CardOptionsPanel::onEnable() {
    // Set without notification, so that showing a stored value does not count as a change and
    // store it again.
    if (TglFourColourDeck) TglFourColourDeck->setIsOnWithoutNotify(fourColourDeck());
    if (TglHintInMultiSeat) TglHintInMultiSeat->setIsOnWithoutNotify(hintInMultiSeat());
    if (TglPrivateHandOver) TglPrivateHandOver->setIsOnWithoutNotify(privateHandOver());
}

void CardOptionsPanel::Action_Four_Colour_Deck() {
    tapSound();
    if (TglFourColourDeck) store(FourColourDeckKey, TglFourColourDeck->isOn());
}

void CardOptionsPanel::Action_Hint_In_Multi_Seat() {
    tapSound();
    if (TglHintInMultiSeat) store(HintInMultiSeatKey, TglHintInMultiSeat->isOn());
}

void CardOptionsPanel::Action_Private_Hand_Over() {
    tapSound();
    if (TglPrivateHandOver) store(PrivateHandOverKey, TglPrivateHandOver->isOn());
}
