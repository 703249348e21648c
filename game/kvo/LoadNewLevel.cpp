#include "game/kvo/LoadNewLevel.h"

#include "engine/engine.h"

namespace KVO {

void LoadNewLevel::onStart() {
    try {
        engine().loadScene(1);
    } catch (const engine::SceneNotFoundError& e) {
        engine::log().error(std::string("LoadNewLevel: ") + e.what());
    }
}

} // namespace KVO
