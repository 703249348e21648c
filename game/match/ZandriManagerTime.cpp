// What the player sees of a turn's time: the seconds left on the turn bar,
// the warning colour of the last seconds, the notice of a turn that ran out,
// and turns without a time limit.
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/shell/PlaySettings.h"

namespace Zandri {

void ZandriManager::startTurnClock() {
    const int seconds = PlaySettings::turnSeconds();
    const bool limited = seconds != PlaySettings::NoTurnLimit;
    if (TimerBar) TimerBar->setActive(limited);
    if (limited) {
        CoroutineTimer = startRoutine(Timer(CurrentTurn, seconds));
        return;
    }
    // Without a limit a turn passes only by a placement; a seat that holds no
    // card (the pile can run dry near the end) could never place, so it passes.
    const engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn);
    if (hand == nullptr || hand->childCount() == 0) passWithoutCard_ = startRoutine(PassWithoutCard());
}

engine::Routine ZandriManager::PassWithoutCard() {
    co_await engine::WaitForSeconds{kNoCardPass};
    ChangeTurn();
}

void ZandriManager::showTimeLeft(int secondsLeft) {
    const bool warning = secondsLeft <= kWarningSeconds;
    if (NewProgress) {
        if (!timerFillColour_) timerFillColour_ = NewProgress->color;
        NewProgress->color = warning ? TimerWarningColor : *timerFillColour_;
    }
    if (txtTimeLeft) {
        if (!timeLeftColour_) timeLeftColour_ = txtTimeLeft->color;
        txtTimeLeft->text = std::to_string(secondsLeft);
        txtTimeLeft->color = warning ? TimerWarningColor : *timeLeftColour_;
    }
}

void ZandriManager::announceTimeUp(int seat) {
    const PlayerUI* panel = refAt(UIPlayer, seat);
    if (panel == nullptr || !panel->txtPlayerName || !TimeUpNotice) return;
    if (timeUpNotice_.isRunning()) stopRoutine(timeUpNotice_);
    timeUpNotice_ = startRoutine(TimeUpRoutine(panel->txtPlayerName->text));
}

engine::Routine ZandriManager::TimeUpRoutine(std::string seatName) {
    engine::Ref<engine::SceneObject> notice = TimeUpNotice;
    if (txtTimeUp) txtTimeUp->text = "Time's up: " + seatName;
    // The notice fades through its canvas group, backing plate and text together.
    const auto setAlpha = [&notice](float alpha) {
        if (!notice) return false;
        if (auto* group = notice->getComponent<engine::CanvasGroup>()) group->alpha = alpha;
        return true;
    };
    setAlpha(1);
    notice->setActive(true);
    co_await engine::WaitForSeconds{kTimeUpShown};
    for (float t = 0; t < kTimeUpFade && setAlpha(1 - t / kTimeUpFade); t += engine().time().deltaTime())
        co_await engine::NextFrame{};
    if (notice) notice->setActive(false);
}

} // namespace Zandri
