#pragma once
// The play settings on a settings panel, shared by the title screen and the
// match: the switch "Pause while a panel is open" (TglPause), the turn time
// (Action_Turn_Time) and the animation speed (Action_Animation_Speed), one
// row each, taken from the panel's column of rows.
#include "game/shell/PlaySettingsPanel.h"
#include "scenes/SettingsColumn.h"

namespace scenes {

inline constexpr int kPlaySettingsRows = 3;

PlaySettingsPanel& addPlaySettingsRows(SettingsColumn& column);

} // namespace scenes
