#pragma once
// The game's scenes by build index: what the app, the driver and the tests
// register before loading anything.
#include "engine/engine.h"

namespace scenes {

// Registers every scene of the game with the engine. Build index 0 is the
// title screen ("title"), loaded first; build index 1 is the match ("match").
void registerGameScenes(engine::Engine& engine);

} // namespace scenes

// Kept at global scope as well, the name the app and the driver call.
using scenes::registerGameScenes;
