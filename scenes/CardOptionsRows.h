#pragma once
// The card options on a settings panel: the switches "4-colour deck"
// (TglFourColourDeck), "Group hints" (TglHintInMultiSeat, hints when people
// play each other) and "Cover hands" (TglPrivateHandOver, the private
// hand-over between people), the first centred at `firstRowY` on the panel's
// window and the others below it.
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "game/shell/CardOptionsPanel.h"

namespace scenes {

inline constexpr float kCardOptionsRowPitch = 96;
inline constexpr int kCardOptionRows = 3;

CardOptionsPanel& addCardOptionRows(engine::Engine& engine, engine::SceneObject& window, float firstRowY);

} // namespace scenes
