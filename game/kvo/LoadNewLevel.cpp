/*
 * Requests the match scene on start and logs a scene that cannot be found instead of letting that
 * exception leave onStart.
 */
#include "game/kvo/LoadNewLevel.h"

#include "engine/engine.h"
#include "game/SceneIndices.h"

namespace KVO {

void LoadNewLevel::onStart() {
    try {
        engine().loadScene(Zandri::kMatchSceneIndex);
    } catch (const engine::SceneNotFoundError& e) {
        engine::log().error(std::string("LoadNewLevel: ") + e.what());
    }
}

} // namespace KVO
