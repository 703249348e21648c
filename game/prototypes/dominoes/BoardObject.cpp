/*
 * Lays a domino on a chain cell through one shared routine, whether the human drops it or the
 * computer hands it over. onDrop filters the human's tiles and asks the manager for the next turn
 * itself; on the computer's path the caller carries the turn on. Laying takes the tile out of its
 * hand, lets the manager move the chain's open end, and then writes the required number into the
 * neighbour, against which later tiles are matched.
 */
#include "game/prototypes/dominoes/BoardObject.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "game/prototypes/dominoes/Dominoz.h"
#include "game/prototypes/dominoes/DominozManager.h"

namespace {
constexpr float kTurnTopFits = 0.5f;
constexpr float kTurnBottomFitsUp = 0.5f;
constexpr float kTurnBottomFits = 0.2f;
} // namespace

engine::SceneObject* BoardObject::item() const { return gameObject().child(0); }

// The angle is a float, so anything within half a degree of 90 counts; a cell at 270 does not.
bool BoardObject::turnedBy90() const { return std::fabs(gameObject().localEulerAngles().z - 90.0f) < 0.5f; }

float BoardObject::flipFor(std::int32_t myId, Algin mark, bool cellAt90, bool topFits) {
    if (myId == DominozManager::kCentreCell) return 0.0f;
    // The high side mirrors the low side with top and bottom, and UP and DOWN, exchanged. For
    // example, on an upright UP cell below the centre, a tile whose bottom fits turns by 180, just
    // as one whose top fits does on an upright DOWN cell above it.
    if (myId < DominozManager::kCentreCell) {
        if (topFits) return mark == Algin::DOWN ? 180.0f : (cellAt90 ? 180.0f : 0.0f);
        return mark == Algin::UP ? (cellAt90 ? 0.0f : 180.0f) : 0.0f;
    }
    if (topFits) return mark == Algin::DOWN ? (cellAt90 ? 0.0f : 180.0f) : 0.0f;
    return mark == Algin::UP ? 180.0f : (cellAt90 ? 180.0f : 0.0f);
}

void BoardObject::onDrop(engine::PointerEventData&) {
    engine::SceneObject* dragged = Dominoz::itemBeingDragged.get();
    if (dragged == nullptr || item() != nullptr) return;
    auto* tile = dragged->getComponent<Dominoz>();
    if (tile == nullptr) return;
    const bool fits = tile->BottomId == PickId || tile->TopId == PickId;
    if (!fits && MyId != DominozManager::kCentreCell) return;
    // Computer turns, the pause before the first turn and a finished game
    // refuse the human's tiles, so that no second turn chain ever starts.
    DominozManager* manager = DominozManager::Instance.get();
    if (manager == nullptr || manager->currentTurn() != 0) return;
    lay(*tile, false);
    manager->NextTurn();
}

void BoardObject::AICOME(Dominoz& dom) { lay(dom, true); }

void BoardObject::lay(Dominoz& tile, bool byComputer) {
    engine::SceneObject& object = tile.gameObject();
    object.setParent(&gameObject(), true);
    if (byComputer) tile.SetOrignal();

    DominozManager* manager = DominozManager::Instance.get();
    // The hand must shrink before NextTurn runs, because an empty hand is what ends the game
    // there.
    if (manager != nullptr) manager->removeFromHand(tile);
    tile.ISFit = true;
    if (manager != nullptr) manager->HasChanged(MyId);

    const bool topFits = tile.TopId == PickId;
    const float flip = flipFor(MyId, Myalgin, turnedBy90(), topFits);
    const auto setNext = [&](int index, std::int32_t number) {
        if (manager == nullptr) return;
        if (BoardObject* next = manager->cell(index)) {
            next->gameObject().setActive(true);
            next->PickId = number;
        }
    };
    if (MyId == DominozManager::kCentreCell) {
        setNext(MyId - 1, tile.TopId);
        setNext(MyId + 1, tile.BottomId);
    } else if (MyId < DominozManager::kCentreCell) {
        // The half that does not join becomes the open end: a 3_5 tile on a cell requiring 3 makes
        // the next cell require 5. With a double, both choices give the same number.
        setNext(MyId - 1, topFits ? tile.BottomId : tile.TopId);
    } else {
        setNext(MyId + 1, topFits ? tile.BottomId : tile.TopId);
    }

    // The computer's tile turns into place at the low end; everywhere else
    // the tile takes its rotation at once.
    if (byComputer && MyId < DominozManager::kCentreCell) {
        const float seconds = topFits ? kTurnTopFits : (Myalgin == Algin::UP ? kTurnBottomFitsUp : kTurnBottomFits);
        object.setLocalEulerAngles({0, 0, 0});
        engine::tweenLocalRotate(object, {0, 0, flip}, seconds);
    } else {
        object.setLocalEulerAngles({0, 0, flip});
    }
}
