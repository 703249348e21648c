#pragma once
// The match scene (build index 1) as designer data: the board with its 49
// cells and their lines, the deck and the card template, the hands, the seat
// panels, the pop-ups of the scoring run, the turn timer, the winner screen
// and the in-match panels, plus the sound manager and the loading overlay so
// that the scene also runs when it is loaded first.
#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kMatchSceneIndex;
inline constexpr const char* kMatchSceneName = "match";

void buildMatchScene(engine::Engine& engine);

} // namespace scenes
