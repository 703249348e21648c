// The computer opponent. Its choice comes from the rules core at the level
// chosen on the title screen; Normal is the one-move greedy search over every
// hand card on every empty cell, scored as real placements are.
#include <algorithm>
#include <future>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "game/match/RefList.h"
#include "game/match/RulesBridge.h"
#include "game/rules/Computer.h"
#include "game/rules/Scoring.h"
#include "game/match/ZandriManager.h"
#include "game/shell/PlaySettings.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

constexpr float kAIStepWait = 1.1f; // each of the three waits of the computer's move
constexpr float kAISlide = 1.0f;    // the card's slide to its cell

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
    return rules::turnPoints(total, lines, TitleScreen::ISComboModeOn);
}

engine::Routine ZandriManager::AITakeTurn() {
    // 1. Search, synchronously inside the turn change, by the rules core on a
    // copy of the board and the hand: no scene cell is touched.
    EmptySlotsWisePoint = {};
    std::vector<engine::Ref<DraggingCard>> userCards;
    if (engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn))
        for (DraggingCard* card : hand->getComponentsInChildren<DraggingCard>(false)) userCards.emplace_back(card);
    TempSlots = Slots;
    // The turn this move belongs to; a move that lands after it ended (the
    // timer ran out, the match ended) is dropped.
    const std::uint64_t myTurn = turnSerial();
    const int mySeat = CurrentTurn;
    auto stillMyTurn = [this, myTurn] { return turnSerial() == myTurn && acceptsPlacement(); };

    rules::SeatView view;
    view.board = toRulesBoard(Slots);
    view.hand = toRulesHand(userCards);
    view.rules.seats = NoOfPlayers;
    view.rules.combo = TitleScreen::ISComboModeOn;
    view.seat = CurrentTurn;
    std::optional<rules::Move> move;
    std::future<std::optional<rules::Move>> thinking;
    if (TitleScreen::AILevel == rules::Level::Normal) {
        EngineRandomSource random(engine().random());
        rules::Candidates sorted;
        move = rules::searchNormal(view.board, view.hand, view.rules.combo, random, &sorted);
        for (int k = 0; k < sorted.count; ++k) {
            const rules::Candidate& c = sorted.items[static_cast<std::size_t>(k)];
            EmptySlotsWisePoint.push_back(SlotPosPoint{c.cell, c.points, c.handIndex});
        }
        if (!move) co_return;
    } else {
        // The other levels think off the main thread during the first wait,
        // on a copy of the position and a generator of their own seeded from
        // the engine's; the result is taken back on the main thread.
        if (view.hand.empty()) co_return;
        const rules::Level level = TitleScreen::AILevel;
        const std::uint64_t seed = engine().random().next();
        const auto think = [view, level, seed] {
            rules::Rng own(seed);
            return rules::chooseMove(view, level, own);
        };
        try {
            thinking = std::async(std::launch::async, think);
        } catch (const std::system_error&) {
            move = think(); // no thread to be had: think here instead
        }
    }
    // The player's animation speed: fast halves the waits and the slide.
    const float pace = PlaySettings::animationFactor();
    co_await engine::WaitForSeconds{kAIStepWait * pace};
    if (thinking.valid()) move = thinking.get();

    // With an empty hand (the pile ran dry) there is nothing to play: no move
    // is made and the turn passes when the turn timer runs out.
    if (!move || move->handIndex < 0 || move->handIndex >= static_cast<int>(userCards.size())) co_return;
    const int userMovingCardPos = move->handIndex;
    const int SlotPos = move->cell;

    // 2.
    co_await engine::WaitForSeconds{kAIStepWait * pace};

    // 3. Move: the card slides face up toward its cell.
    engine::Ref<DraggingCard> chosen = userCards[static_cast<std::size_t>(userMovingCardPos)];
    engine::Ref<Slot> target = refAt(Slots, SlotPos);
    if (!chosen || !target) {
        engine().log().error("ZandriManager: the computer's card or cell is gone");
        co_return;
    }
    if (!stillMyTurn()) co_return;
    engine::Ref<engine::SceneObject> gob = &chosen->gameObject();
    engine::Ref<engine::SceneObject> hand(refAt(PlayersDeck, mySeat));
    gob->setParent(BoardParent.get(), true);
    engine::tweenLocalMove(*gob, target->gameObject().localPosition(), kAISlide * pace);
    if (auto* image = gob->getComponent<engine::Image>(); image && chosen->cards) image->sprite = chosen->cards->image;
    co_await engine::WaitForSeconds{kAIStepWait * pace};

    // 4. Place.
    if (!gob || !target || !chosen) {
        engine().log().error("ZandriManager: the computer's card or cell is gone");
        co_return;
    }
    if (!stillMyTurn()) {
        // The card goes back where it came from, hidden with its hand.
        engine::killTweens(*gob);
        if (engine::SceneObject* home = hand.get()) {
            gob->setParent(home, false);
            gob->setLocalPosition(engine::Vec3(0, 0, 0));
        }
        if (auto* image = gob->getComponent<engine::Image>()) image->sprite = BackCard;
        engine().log().info("ZandriManager: the computer's move came after its turn and was dropped");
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
