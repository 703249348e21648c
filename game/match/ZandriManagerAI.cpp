// The computer opponent: a one-move greedy search over every hand card on
// every empty cell, scored with the same line evaluation as real placements.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

constexpr float kAIStepWait = 1.1f;  // each of the three waits of the computer's move
constexpr float kAISlide = 1.0f;     // the card's slide to its cell

} // namespace

int ZandriManager::CompareCandidates(const SlotPosPoint& first, const SlotPosPoint& second) {
    return (second.Score > first.Score) - (second.Score < first.Score);
}

void ZandriManager::ResetSlot(Slot& slot) {
    for (SlotsGird* line : slot.lines()) line->CardScore = 0;
}

int ZandriManager::CalculateScoreForAI(std::vector<engine::Ref<Slot>>& EmptySlots, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= EmptySlots.size())
        throw std::out_of_range("CalculateScoreForAI: cell " + std::to_string(id) + " outside a list of " +
                                std::to_string(EmptySlots.size()));
    Slot* cell = EmptySlots[static_cast<std::size_t>(id)].get();
    if (cell == nullptr) return 0;
    for (SlotsGird* line : cell->lines()) CheckSpecification(*line);
    int lines = 0;
    int total = 0;
    for (const SlotsGird* line : cell->lines()) {
        if (line->CombinationType == UserSpecificarion::HighCard) continue;
        ++lines;
        total += line->CardScore;
    }
    if (lines >= 2 && TitleScreen::ISComboModeOn) return total * lines;
    return total;
}

engine::Routine ZandriManager::AITakeTurn() {
    // 1. Search, synchronously inside the turn change.
    EmptySlotsWisePoint = {};
    std::vector<int> emptyIds;
    std::vector<engine::Ref<DraggingCard>> userCards;
    if (engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn))
        for (DraggingCard* card : hand->getComponentsInChildren<DraggingCard>(false)) userCards.emplace_back(card);

    // TempSlots holds the same cells as Slots; the trials write the cells
    // themselves and undo every trial before the next.
    TempSlots = Slots;
    for (int i = 0; i < static_cast<int>(userCards.size()); ++i) {
        const CardsPtr trial = userCards[static_cast<std::size_t>(i)]->cards;
        if (!trial) continue;
        for (int j = 0; j < static_cast<int>(TempSlots.size()); ++j) {
            Slot* cell = TempSlots[static_cast<std::size_t>(j)].get();
            if (cell == nullptr || cell->CardIndex != -1) continue;
            cell->card = trial;
            cell->CardIndex = trial->cardindex;
            const int s = CalculateScoreForAI(TempSlots, j);
            if (s >= 1) EmptySlotsWisePoint.push_back(SlotPosPoint{j, s, i});
            cell->CardIndex = -1;
            cell->card.reset();
            ResetSlot(*cell);
        }
    }
    for (auto& slot : Slots)
        if (slot && slot->CardIndex == -1) emptyIds.push_back(slot->SlotId);

    // With an empty hand (the pile ran dry) there is nothing to play: no move
    // is made and the turn passes when the turn timer runs out.
    if (userCards.empty() || emptyIds.empty()) co_return;

    // The player's animation speed: fast halves the waits and the slide.
    const float pace = PlaySettings::animationFactor();

    int userMovingCardPos = 0;
    int SlotPos = 0;
    if (EmptySlotsWisePoint.empty()) {
        userMovingCardPos = engine().random().range(0, static_cast<int>(userCards.size()));
        SlotPos = emptyIds[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(emptyIds.size())))];
    } else {
        std::sort(EmptySlotsWisePoint.begin(), EmptySlotsWisePoint.end(),
                  [](const SlotPosPoint& a, const SlotPosPoint& b) { return CompareCandidates(a, b) < 0; });
        userMovingCardPos = EmptySlotsWisePoint.front().AICard;
        SlotPos = EmptySlotsWisePoint.front().Pos;
    }
    co_await engine::WaitForSeconds{kAIStepWait * pace};

    // 2.
    co_await engine::WaitForSeconds{kAIStepWait * pace};

    // 3. Move: the card slides face up toward its cell.
    engine::Ref<DraggingCard> chosen = userCards[static_cast<std::size_t>(userMovingCardPos)];
    engine::Ref<Slot> target = refAt(Slots, SlotPos);
    if (!chosen || !target) {
        engine().log().error("ZandriManager: the computer's card or cell is gone");
        co_return;
    }
    engine::Ref<engine::SceneObject> gob = &chosen->gameObject();
    gob->setParent(BoardParent.get(), true);
    engine::tweenLocalMove(*gob, target->gameObject().localPosition(), kAISlide * pace);
    if (auto* image = gob->getComponent<engine::Image>(); image && chosen->cards) image->sprite = chosen->cards->image;
    co_await engine::WaitForSeconds{kAIStepWait * pace};

    // 4. Place.
    if (!gob || !target || !chosen) {
        engine().log().error("ZandriManager: the computer's card or cell is gone");
        co_return;
    }
    if (target->CardIndex != -1) {
        engine().log().error("ZandriManager: the computer's cell " + std::to_string(SlotPos) + " is no longer empty");
        co_return;
    }
    gob->setParent(&target->gameObject(), true);
    target->card = chosen->cards;
    target->CardIndex = chosen->cards ? chosen->cards->cardindex : -1;
    CheckForScore(SlotPos);
    co_await engine::NextFrame{};
}

} // namespace Zandri
