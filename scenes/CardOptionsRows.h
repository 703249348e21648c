#pragma once
// The card options on a settings panel: the switches "4-colour deck"
// (TglFourColourDeck), "Group hints" (TglHintInMultiSeat, hints when people
// play each other) and "Cover hands" (TglPrivateHandOver, the private
// hand-over between people), one row each, taken from the panel's column of
// rows.
#include "game/shell/CardOptionsPanel.h"
#include "scenes/SettingsColumn.h"

namespace scenes {

inline constexpr int kCardOptionRows = 3;

CardOptionsPanel& addCardOptionRows(SettingsColumn& column);

} // namespace scenes
