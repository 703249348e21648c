#include "scenes/SceneCatalog.h"

#include "scenes/MatchScene.h"

namespace scenes {

void registerGameScenes(engine::Engine& engine) {
    // Build index 0, the title screen ("title"), is registered here first once
    // its scene exists; the match then keeps index 1.
    engine.registerScene(kMatchSceneIndex, kMatchSceneName, buildMatchScene);
}

} // namespace scenes
