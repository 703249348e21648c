#pragma once
// The pictures of the dominoes scene, painted by the scene itself: the 28
// faces of a double-six set, each a sprite named "<top>_<bottom>" (the
// controller reads a tile's two numbers from that name), and the tile back.
// Pictures are 2x the tile's 40 x 80 pixels, top half up.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"

namespace scenes {

inline constexpr int kDominoHighest = 6;
inline constexpr int kDominoFaces = 28;
inline constexpr const char* kDominoBackSprite = "domino_back";

// "6_3" for top 6 and bottom 3.
std::string dominoFaceName(int top, int bottom);
// The 28 faces with top >= bottom, in the order 0_0, 1_0, 1_1, 2_0, ... 6_6,
// registered with the engine's resources under their names.
std::vector<engine::SpritePtr> dominoFaces(engine::Engine& engine);
engine::SpritePtr dominoBack(engine::Engine& engine);

} // namespace scenes
