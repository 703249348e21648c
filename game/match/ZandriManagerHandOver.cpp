// Private hand-over between people on one device: while the device passes
// from one seat to the next, a cover hides the hand tray, and the turn's hand
// shows and its time starts only when the seat about to play taps the cover.
#include <string>

#include "engine/engine.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/shell/CardOptionsPanel.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

std::string ZandriManager::HandOverText(int seat) { return "Pass to Player " + std::to_string(seat + 1); }

bool ZandriManager::handOverWanted() const {
    // Against the computer the device never changes hands. The first turn of
    // a new match goes to the player who started it; a continued match may
    // be picked up by anyone, so it opens covered.
    if (TitleScreen::ISAION || !CardOptionsPanel::privateHandOver()) return false;
    return turnsOpened_ > 1 || continued_;
}

void ZandriManager::showHandOverCover(bool shown) {
    handCovered_ = shown;
    if (HandOverCover) HandOverCover->setActive(shown);
    if (engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn)) hand->setActive(!shown);
}

void ZandriManager::coverHand() {
    showHandOverCover(true);
    if (txtHandOver) txtHandOver->text = HandOverText(CurrentTurn);
    // The bar shows the whole turn, standing still until the seat takes over.
    const int seconds = PlaySettings::turnSeconds();
    const bool limited = seconds != PlaySettings::NoTurnLimit;
    if (TimerBar) TimerBar->setActive(limited);
    if (limited) {
        currentTime = static_cast<float>(seconds);
        if (NewProgress) NewProgress->setFillAmount(1.0f);
        showTimeLeft(seconds);
    }
}

void ZandriManager::Action_Hand_Over() {
    if (!handCovered_ || !turnOpen_) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayTapSound();
    showHandOverCover(false);
    startTurnClock();
}

} // namespace Zandri
