// The panels a player can open during a match (settings, rules, exit
// question) and the ways out of the match (restart, main menu, exit).
#include "engine/engine.h"
#include "game/SceneIndices.h"
#include "game/match/MatchArchive.h"
#include "game/match/ZandriManager.h"
#include "game/shell/BackKey.h"
#include "game/shell/GameConstant.h"
#include "game/shell/PanelHandlers.h"
#include "game/shell/SoundManager.h"

namespace Zandri {

namespace {

using shell::setShown;
using shell::tapSound;

// Leaving the match silences the ticking turn-timer sound, which would
// otherwise go on playing on the persistent sound manager.
void leaveTo(engine::Engine& engine, int buildIndex) {
    if (SoundManager::Instance) SoundManager::Instance->TimerSoundoff();
    try {
        engine.loadScene(buildIndex);
    } catch (const engine::SceneNotFoundError& error) {
        engine.log().error(std::string("ZandriManager: cannot leave the match: ") + error.what());
    }
}

} // namespace

void ZandriManager::Action_Settings_Open() { shell::openSettings(*this); }
void ZandriManager::Action_Settings_Close() { shell::closeSettings(*this); }
void ZandriManager::Action_Sound_Vibration() { shell::storeSoundAndVibration(*this); }
void ZandriManager::Action_Music() { shell::storeMusic(*this); }
void ZandriManager::Action_Rules_Open() { shell::showRules(*this, true); }
void ZandriManager::Action_Rules_Close() { shell::showRules(*this, false); }

void ZandriManager::Action_Restart() {
    tapSound();
    // A new match replaces the one in progress.
    turnOpen_ = false;
    ResumeFrom.reset();
    MatchArchive::of(engine()).discardMatch();
    leaveTo(engine(), kMatchSceneIndex);
}

void ZandriManager::Action_MainMenu() {
    tapSound();
    leaveTo(engine(), kTitleSceneIndex);
}

void ZandriManager::Action_Exit_Open() {
    tapSound();
    setShown(ExitUI, true);
}

void ZandriManager::Action_Exit_Yes() {
    tapSound();
    setShown(ExitUI, false);
    // Leaving by choice gives the match up: nothing is offered to continue.
    turnOpen_ = false;
    MatchArchive::of(engine()).discardMatch();
    leaveTo(engine(), kTitleSceneIndex);
}

void ZandriManager::Action_Exit_No() {
    tapSound();
    setShown(ExitUI, false);
}

void ZandriManager::onUpdate() {
    if (BackKey::Released(engine())) BackKeyPressed();
}

void ZandriManager::BackKeyPressed() {
    const auto call = [self = engine::Ref<ZandriManager>(this)](void (ZandriManager::*handler)()) {
        return [self, handler] {
            if (ZandriManager* manager = self.get()) (manager->*handler)();
        };
    };
    const std::vector<BackKey::Panel> panels{
        {SettingsUI, call(&ZandriManager::Action_Settings_Close)},
        {RulesUI, call(&ZandriManager::Action_Rules_Close)},
        {ExitUI, call(&ZandriManager::Action_Exit_No)},
        {RewardAdUI, call(&ZandriManager::Action_Close_Video_Ad)},
        {GameCompletUI, call(&ZandriManager::Action_MainMenu)},
    };
    if (!BackKey::CloseTopmost(engine(), panels)) Action_Exit_Open();
}

} // namespace Zandri
