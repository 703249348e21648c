#pragma once
// The card options on a settings panel: the switches "Four-colour deck"
// (TglFourColourDeck) and "Hints between people" (TglHintInMultiSeat), the
// first centred at `firstRowY` on the panel's window and the second below it.
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "game/shell/CardOptionsPanel.h"

namespace scenes {

inline constexpr float kCardOptionsRowPitch = 96;

CardOptionsPanel& addCardOptionRows(engine::Engine& engine, engine::SceneObject& window, float firstRowY);

} // namespace scenes
