/*
 * Puts the static fields that several game classes share back to fixed starting values, assigning
 * some directly and leaving others to the owning class's own reset function.
 */
#include "game/shell/ProcessState.h"

#include <chrono>

#include "game/kvo/Animation2D.h"
#include "game/kvo/PlayerPrefsX.h"
#include "game/match/DraggingCard.h"
#include "game/match/ZandriManager.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/CustomAD.h"
#include "game/shell/GameConstant.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

void ResetProcessState() {
    TitleScreen::ISComboModeOn = false;
    TitleScreen::NoOfPlayers = 2;
    TitleScreen::ISAION = true;
    TitleScreen::AILevel = rules::Level::Normal;

    SoundManager::SoundStateMusic = true;
    SoundManager::SoundStateBG = true;
    SoundManager::sounds = true;
    // Assigned directly, since the setters VIBRATION and NOTIFICATION would also write to the
    // preference store and save it.
    GameConstant::vibration = false;
    GameConstant::notification = false;

    ADMOBCONSTANT::ResetToBuiltIn();
    // 10000 ms, that is 10 s.
    CustomAD::RequestTimeout = std::chrono::milliseconds{10000};

    ZandriManager::ResumeFrom.reset();
    ZandriManager::ChangingTurn = false;
    DraggingCard::itemBeingDragged.reset();

    KVO::PlayerPrefsX::ResetForTests();
    KVO::Animation2D::ResetForTests();
}

} // namespace Zandri
