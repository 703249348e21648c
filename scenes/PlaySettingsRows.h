#pragma once
// The play settings on a settings panel, shared by the title screen and the
// match: the switch "Pause while a panel is open" (TglPause), the turn time
// (Action_Turn_Time) and the animation speed (Action_Animation_Speed), one
// row each, the first centred at `firstRowY` on the panel's window and the
// others below it.
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "game/shell/PlaySettingsPanel.h"

namespace scenes {

inline constexpr float kPlaySettingsRowPitch = 96;
inline constexpr int kPlaySettingsRows = 3;

PlaySettingsPanel& addPlaySettingsRows(engine::Engine& engine, engine::SceneObject& window, float firstRowY);

} // namespace scenes
