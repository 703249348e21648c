#pragma once
// The Teen Patti table (build index 2) as designer data: four occupied seats,
// each with a panel of three card pictures, its rank and its result, and the
// deal button "SuffleCards" bound to the table's deal handler.
//
// Portrait 720 x 1280: a title bar at the top, the four seat panels stacked
// below it (seat 0 on top), the deal button at the bottom.
#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kTeenPattiSceneIndex;
inline constexpr const char* kTeenPattiSceneName = "teenpatti";
inline constexpr int kTeenPattiSeats = 4;

void buildTeenPattiScene(engine::Engine& engine);

} // namespace scenes
