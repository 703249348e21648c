#pragma once
// The title scene (build index 0, loaded first) as designer data: the intro
// elements, the home, game-type and player-count screens, the logo, the
// combo-mode switch, the settings, rules, rate and exit panels, all bound to
// the title screen's handlers; plus the process-wide objects the game starts
// with (sound manager, loading overlay, house advertisement) and the analytics
// and remote-configuration components.
//
// Layout: a 720 x 1280 portrait overlay canvas (origin bottom-left, y up).
//
//   1280 +-----------------------------+
//        | back      logo              |  logo centre 250 px from the top
//        |          card fan           |  centre y 760
//        |   home / game type /        |
//        |   player count content      |  below y 620
//        |                 house ad    |
//      0 +-----------------------------+
#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace scenes {

using Zandri::kTitleSceneIndex;
inline constexpr const char* kTitleSceneName = "title";

// Sorting order of the house advertisement's canvas: above the title canvas,
// below the loading overlay.
inline constexpr int kHouseAdSortingOrder = 50;

void buildTitleScene(engine::Engine& engine);

} // namespace scenes
