#pragma once
// The dominoes prototype (build index 3) as designer data: a chain of 35
// cells (cell 17 in the middle of the table, 17 cells on each side laid out
// as a snake of rows joined by upright corner tiles), the four hands (seat 0
// face up at the bottom, seat 1 left, seat 2 top, seat 3 right), the tile
// template, the 28 faces and the back, and the status line GameInfo.
//
// Cells are named "Board" and their index, hands "Hand" and the seat. The
// cells' rotations and marks are chosen so that every laid tile turns its
// matching half toward the tile it joins: leftward runs of the low end stand
// at 90 degrees, rightward runs at 270 with the mark DOWN, upward corners at
// 0 with DOWN; the high end mirrors this with the mark UP.
#include "engine/engine.h"
#include "engine/math.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kDominoesSceneIndex;
inline constexpr const char* kDominoesSceneName = "dominoes";
inline constexpr int kDominoesChainCells = 35;
// The number the first tile must show for a seat to open the chain.
inline constexpr int kDominoesCentrePickId = 6;
inline constexpr engine::Vec2 kDominoTileSize{40, 80};

void buildDominoesScene(engine::Engine& engine);

} // namespace scenes
