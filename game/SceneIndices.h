#pragma once
// The build indices of the scenes, defined here once: the game's components
// load scenes by them, and scenes/ registers its builders under them.
namespace Zandri {

inline constexpr int kTitleSceneIndex = 0; // loaded first
inline constexpr int kMatchSceneIndex = 1;
inline constexpr int kTeenPattiSceneIndex = 2;
inline constexpr int kDominoesSceneIndex = 3;
inline constexpr int kInventorySceneIndex = 4;
inline constexpr int kDiceTrackSceneIndex = 5;

} // namespace Zandri
