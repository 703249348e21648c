/*
 * Turns the game's options and the running match into JSON, and writes the options. stateRecord
 * joins the engine's clock with matchOptions and adds the result of matchRecord when there is one.
 * matchRecord takes board and turn from the game's single manager, and hands, scores and the
 * finished flag through a MatchPlayer used as a reader. No frame is run, so a record describes one
 * moment.
 */
#include "app/driver/MatchState.h"

#include "engine/headless_runner.h"
#include "game/match/DraggingCard.h"
#include "game/match/TapPlacement.h"
#include "game/match/ZandriManager.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchPlayer.h"
#include "scenes/MatchScene.h"

namespace app::driver {

using nlohmann::json;

namespace {

json cardRecord(const Zandri::Cards& card) {
    return {{"cardIndex", card.cardindex}, {"value", card.cardvalue}, {"suit", static_cast<int>(card.cardtype)}};
}

json cellRecord(int index, const Slot* cell) {
    // An empty or missing cell keeps the full set of keys, with cardIndex -1 and null for value
    // and suit, so clients need not test for them.
    json record = {{"id", index}, {"cardIndex", -1}, {"value", nullptr}, {"suit", nullptr}};
    if (cell == nullptr) return record;
    record["cardIndex"] = cell->CardIndex;
    // Both tests are needed: a cell can carry an index without a card object, and then the index
    // is reported while value and suit stay null.
    if (cell->CardIndex != -1 && cell->card) {
        record["value"] = cell->card->cardvalue;
        record["suit"] = static_cast<int>(cell->card->cardtype);
    }
    return record;
}

} // namespace

json matchOptions() {
    return {{"NoOfPlayers", TitleScreen::NoOfPlayers},
            {"ISAION", TitleScreen::ISAION},
            {"ISComboModeOn", TitleScreen::ISComboModeOn}};
}

void setMatchOptions(std::optional<int> noOfPlayers, std::optional<bool> isAiOn, std::optional<bool> isComboModeOn) {
    // A given false is written like any other value, since the test asks for presence. The range
    // is not checked here; opOptions limits the players to 2 to 4 beforehand.
    if (noOfPlayers) TitleScreen::NoOfPlayers = *noOfPlayers;
    if (isAiOn) TitleScreen::ISAION = *isAiOn;
    if (isComboModeOn) TitleScreen::ISComboModeOn = *isComboModeOn;
}

json matchRecord(engine::Engine& engine) {
    Zandri::ZandriManager* manager = Zandri::ZandriManager::Instance.get();
    // A manager alone is not enough: the match scene must also be the active one, or the answer is
    // a JSON null.
    if (manager == nullptr || engine.activeSceneIndex() != scenes::kMatchSceneIndex) return nullptr;
    // The match player only reads here; it never acts, so its runner is idle.
    engine::HeadlessRunner runner(engine);
    const scenes::MatchPlayer player(engine, runner);

    json cells = json::array();
    // Runs over the fixed board size, not the size of Slots, so cells[i] is board cell i even
    // while the slot list is shorter.
    for (int i = 0; i < Zandri::ZandriManager::kBoardCells; ++i) {
        const auto index = static_cast<std::size_t>(i);
        cells.push_back(cellRecord(i, index < manager->Slots.size() ? manager->Slots[index].get() : nullptr));
    }
    json hands = json::array();
    // Uses the manager's player count, because the option may already have been changed for
    // another match. The position in hands is the seat.
    for (int seat = 0; seat < manager->NoOfPlayers; ++seat) {
        json hand = json::array();
        // Objects without a DraggingCard, or whose card data is not set, are left out of the hand.
        for (engine::SceneObject* card : player.handCards(seat))
            if (const auto* dragging = card->getComponent<DraggingCard>(); dragging && dragging->cards)
                hand.push_back(cardRecord(*dragging->cards));
        hands.push_back(std::move(hand));
    }
    // Both branches of the timer are wrapped in json because a conditional needs one common type
    // for a number and null.
    return {
        {"currentTurn", manager->CurrentTurn},
        {"noOfPlayers", manager->NoOfPlayers},
        {"onTableCard", manager->OnTableCard},
        {"cells", std::move(cells)},
        {"scores", player.scores()},
        {"hands", std::move(hands)},
        {"pile", manager->LocalDeckCard.size()},
        {"timer", manager->isTurnTimerRunning() ? json(manager->currentTime) : json(nullptr)},
        {"finished", player.finished()},
        {"turnOpen", manager->acceptsPlacement()},
        {"handCovered", manager->HandCovered()},
        {"hintsUsed", Zandri::TapPlacement::Instance ? Zandri::TapPlacement::Instance->HintsUsed : 0},
    };
}

json stateRecord(engine::Engine& engine) {
    const int scene = engine.activeSceneIndex();
    // A negative scene index is reported as null.
    json state = {
        {"scene", scene >= 0 ? json(scene) : json(nullptr)},
        {"timeScale", engine.time().timeScale()},
        {"time", engine.time().timePrecise()},
        {"frame", engine.time().frameCount()},
        {"options", matchOptions()},
    };
    // The key is left out altogether, not set to null, when there is no match to describe.
    if (json match = matchRecord(engine); !match.is_null()) state["match"] = std::move(match);
    return state;
}

} // namespace app::driver
