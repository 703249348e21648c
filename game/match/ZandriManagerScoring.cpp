// Line evaluation and the scoring run of a placement.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/tween/text_tweens.h"
#include "engine/tween/tweens.h"
#include "game/match/RefList.h"
#include "game/match/RulesBridge.h"
#include "game/match/ZandriManager.h"
#include "game/shell/CallBackDelay.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"
#include "game/rules/Scoring.h"

namespace Zandri {

namespace {

// Timing of the scoring run at normal speed, in seconds of game time.
constexpr float kWinSoundDelay = 1.5f; // after the start of a run of two or more lines
constexpr float kLineShown = 2.0f;     // each line's highlight; its pop-up rises meanwhile
constexpr float kLineFadeIn = 1.5f;
constexpr float kTotalRise = 1.2f;
constexpr float kTotalShown = 1.5f;

void setRank(SlotsGird& line, rules::Rank rank) {
    line.CombinationType = toUserSpecificarion(rank);
    line.CardScore = rules::pointsOf(rank);
}

} // namespace

bool ZandriManager::CheckForColor(const std::vector<CardsPtr>& card) const {
    if (card.size() < 3 || !card[0] || !card[1] || !card[2]) return false;
    return card[0]->cardtype == card[1]->cardtype && card[1]->cardtype == card[2]->cardtype;
}

void ZandriManager::CheckSpecification(SlotsGird& slotsGird) {
    slotsGird.card.clear();
    if (slotsGird.slots.empty()) return setRank(slotsGird, rules::Rank::HighCard);
    // A line is three cells or none; anything else, or a cell that is gone or
    // has no card record, counts as incomplete.
    if (slotsGird.slots.size() < 3) return setRank(slotsGird, rules::Rank::HighCard);
    for (std::size_t k = 0; k < 3; ++k) {
        const Slot* cell = slotsGird.slots[k].get();
        if (cell == nullptr || cell->CardIndex == -1 || !cell->card) return setRank(slotsGird, rules::Rank::HighCard);
    }
    for (std::size_t k = 0; k < 3; ++k) slotsGird.card.push_back(slotsGird.slots[k]->card);

    // The rules core ranks the line; the card list is kept sorted highest
    // value first, as the line's record always showed it.
    auto& cards = slotsGird.card;
    const rules::Rank rank = rules::rankOfValues(cards[0]->cardvalue, static_cast<int>(cards[0]->cardtype),
                                                 cards[1]->cardvalue, static_cast<int>(cards[1]->cardtype),
                                                 cards[2]->cardvalue, static_cast<int>(cards[2]->cardtype));
    if (rank != rules::Rank::Trail)
        std::sort(cards.begin(), cards.end(),
                  [](const CardsPtr& x, const CardsPtr& y) { return y->cardvalue < x->cardvalue; });
    setRank(slotsGird, rank);
}

void ZandriManager::CheckForScore(int id) {
    // The placement is recorded: no further drop until the next turn change.
    turnOpen_ = false;
    stopTurnTimer();
    if (SoundManager::Instance) SoundManager::Instance->playCardLanded();
    startRoutine(ScoreAnimation(id));
}

engine::Routine ZandriManager::ScoreAnimation(int id) {
    engine::Ref<Slot> c = refAt(Slots, id);
    if (!c) {
        // Nothing to score, but the turn must still end.
        engine().log().error("ZandriManager: no board cell " + std::to_string(id) + " to score");
        ChangeTurn();
        co_return;
    }
    if (engine::Image* overlay = refAt(DummyCards, id); overlay && c->card) overlay->sprite = c->card->image;

    for (SlotsGird* line : c->lines()) CheckSpecification(*line);

    std::vector<UserSpecificarion> matchtype;
    int lineSum = 0;
    for (SlotsGird* line : c->lines()) {
        if (line->CombinationType == UserSpecificarion::HighCard) continue;
        matchtype.push_back(line->CombinationType);
        lineSum += line->CardScore;
    }
    // The turn's points by the rules core's combo rule.
    const bool combo = TitleScreen::ISComboModeOn;
    const int MatchTotal = rules::turnPoints(lineSum, static_cast<int>(matchtype.size()), combo);

    // The player's animation speed: fast halves every wait and tween of the run.
    const float pace = PlaySettings::animationFactor();
    if (matchtype.size() >= 2)
        CallBackDelay::Instace().LateCall(kWinSoundDelay * pace, [] {
            if (SoundManager::Instance) SoundManager::Instance->YouWin();
        });

    if (!matchtype.empty()) {
        if (DummyParent) DummyParent->setActive(true);
        // The lines are copied before the first wait, so the highlights do
        // not depend on the cell staying alive.
        std::vector<SlotsGird> scoring;
        for (SlotsGird* line : c->lines())
            if (line->CombinationType != UserSpecificarion::HighCard) scoring.push_back(*line);
        // The seat's score counts up with each pop-up, from what it shows.
        const int seat = CurrentTurn;
        const PlayerUI* scorer = refAt(UIPlayer, seat);
        int shown = scorer ? scorer->Score : 0;
        for (SlotsGird& line : scoring) {
            countScoreUp(seat, shown, shown + line.CardScore);
            shown += line.CardScore;
            engine::RoutineHandle highlight = startRoutine(CardAnimation(line));
            co_await highlight;
        }

        if (matchtype.size() >= 2 && txtTotalTurnScore) {
            engine::SceneObject& total = *txtTotalTurnScore;
            total.setLocalPosition(engine::Vec3(0, 60, 0));
            total.setActive(true);
            const auto childText = [&total](std::size_t index) -> engine::Text* {
                engine::SceneObject* child = total.child(index);
                return child ? child->getComponentInChildren<engine::Text>(true) : nullptr;
            };
            if (combo)
                if (engine::Text* multiplier = childText(1)) multiplier->text = std::to_string(matchtype.size()) + "X";
            engine::tweenLocalMoveY(total, 160, kTotalRise * pace);
            if (engine::Text* sum = childText(0)) {
                sum->text = "+";
                sum->text += std::to_string(MatchTotal);
            }
            if (scorer) countScoreUp(seat, shown, scorer->Score + MatchTotal);
            if (SoundManager::Instance) SoundManager::Instance->playTurnTotal();
            co_await engine::WaitForSeconds{kTotalShown * pace};
            if (txtTotalTurnScore) txtTotalTurnScore->setActive(false);
        }
    }

    if (DummyParent) DummyParent->setActive(false);
    if (CurrentTurn >= 0 && CurrentTurn < rules::kMaxSeats) {
        std::int32_t& best = bestPlacement_[static_cast<std::size_t>(CurrentTurn)];
        best = std::max(best, MatchTotal);
    }
    if (PlayerUI* seat = refAt(UIPlayer, CurrentTurn)) {
        seat->Score += MatchTotal;
        if (countUp_.isRunning()) stopRoutine(countUp_);
        // The panel and the header show the exact score before the turn changes.
        showSeatScore(CurrentTurn, seat->Score);
    }
    ChangeTurn();
    co_await engine::NextFrame{};
}

engine::Routine ZandriManager::CardAnimation(SlotsGird slotsGird) {
    const float pace = PlaySettings::animationFactor();
    if (SoundManager::Instance) SoundManager::Instance->playLineScored();
    placeLinePopup(slotsGird);
    if (engine::Text* popUp = txtScoreAnimation.get()) {
        popUp->text = ToString(slotsGird.CombinationType) + " +" + std::to_string(slotsGird.CardScore);
        engine::SceneObject& object = popUp->gameObject();
        object.setLocalPosition(engine::Vec3(0, 0, 0));
        object.setActive(true);
        popUp->setAlpha(0.0f);
        engine::tweenLocalMoveY(object, LinePopupRise, kLineShown * pace);
        engine::tweenTextAlpha(*popUp, 1.0f, kLineFadeIn * pace);
    }
    for (std::size_t i = 0; i < DummyCards.size(); ++i) {
        engine::Image* overlay = DummyCards[i].get();
        if (overlay == nullptr) continue;
        const bool inLine = std::any_of(
            slotsGird.slots.begin(), slotsGird.slots.end(),
            [i](const engine::Ref<Slot>& s) { return s && s->SlotId == static_cast<int>(i); });
        overlay->gameObject().setActive(inLine);
    }
    co_await engine::WaitForSeconds{kLineShown * pace};
    if (txtScoreAnimation) txtScoreAnimation->gameObject().setActive(false);
    for (auto& overlay : DummyCards)
        if (overlay) overlay->gameObject().setActive(false);
}

} // namespace Zandri
