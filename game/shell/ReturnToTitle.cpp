#include "game/shell/ReturnToTitle.h"

#include <string>

#include "engine/engine.h"
#include "game/shell/BackKey.h"
#include "game/shell/SoundManager.h"

void ReturnToTitle::onUpdate() {
    // Like the title screen's home rule, the key itself plays no tap sound.
    if (BackKey::Released(engine())) leave();
}

void ReturnToTitle::Action_Back() {
    if (SoundManager::Instance) SoundManager::Instance->PlayTapSound();
    leave();
}

void ReturnToTitle::leave() {
    try {
        engine().loadScene(TitleScene);
    } catch (const engine::SceneNotFoundError& error) {
        engine().log().error(std::string("ReturnToTitle: cannot load the title screen: ") + error.what());
    }
}
