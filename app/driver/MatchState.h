#pragma once
// The `state` answer: the loaded scene, the time scale, the match options and,
// while a match controller lives, the match itself.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace app::driver {

// `{NoOfPlayers, ISAION, ISComboModeOn}` as the next match will read them.
nlohmann::json matchOptions();
// Sets the options given, as the title screen's choices do; absent ones keep
// their values.
void setMatchOptions(std::optional<int> noOfPlayers, std::optional<bool> isAiOn, std::optional<bool> isComboModeOn);

// `scene`, `timeScale`, `time`, `frame`, `options`, and `match` when the
// match scene is loaded.
nlohmann::json stateRecord(engine::Engine& engine);

// The `match` record, or null when no match controller is live: currentTurn,
// noOfPlayers, onTableCard, cells, scores, hands, pile, timer (null while no
// turn timer runs), finished, and turnOpen.
nlohmann::json matchRecord(engine::Engine& engine);

} // namespace app::driver
