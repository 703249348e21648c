/*
 * Pairs the build index and name of every scene with the function that builds its objects.
 */
#include "scenes/SceneCatalog.h"

#include "scenes/DiceTrackScene.h"
#include "scenes/DominoesScene.h"
#include "scenes/InventoryScene.h"
#include "scenes/MatchScene.h"
#include "scenes/TeenPattiScene.h"
#include "scenes/TitleScene.h"

namespace scenes {

void registerGameScenes(engine::Engine& engine) {
    // Index and name constants come from the included scene headers, so renumbering or renaming a
    // scene is done there and this list follows.
    engine.registerScene(kTitleSceneIndex, kTitleSceneName, buildTitleScene);
    engine.registerScene(kMatchSceneIndex, kMatchSceneName, buildMatchScene);
    engine.registerScene(kTeenPattiSceneIndex, kTeenPattiSceneName, buildTeenPattiScene);
    engine.registerScene(kDominoesSceneIndex, kDominoesSceneName, buildDominoesScene);
    engine.registerScene(kInventorySceneIndex, kInventorySceneName, buildInventoryScene);
    engine.registerScene(kDiceTrackSceneIndex, kDiceTrackSceneName, buildDiceTrackScene);
}

} // namespace scenes
