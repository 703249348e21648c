#pragma once
// The dice-track test (build index 5) as designer data: a ring track of 52
// squares with its safe squares marked, four players in their home corners
// with their position labels, the die face showing the last roll and the die
// button "ClickOnDice" bound to the manager's roll.
//
// Portrait 720 x 1280: a title bar at the top, the square track below it with
// the homes and the die face inside the ring, the die button at the bottom.
#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kDiceTrackSceneIndex;
inline constexpr const char* kDiceTrackSceneName = "dicetrack";
inline constexpr int kDiceTrackSquares = 52;

void buildDiceTrackScene(engine::Engine& engine);

} // namespace scenes
