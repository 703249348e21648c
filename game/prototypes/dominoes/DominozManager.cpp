/*
 * Runs a dominoes game: deals the tiles, passes the turn and tracks the two open ends of the
 * chain. StartGame deals and calls NextTurn, which either leaves the human at seat 0 to drop a
 * tile or starts AITurn; both ways lead back to NextTurn. Laying a tile reports back through
 * removeFromHand and HasChanged. Downindex and Upindex start together on the centre cell and move
 * apart, and the PickId of the cells they name decides which tiles can be laid.
 */
#include "game/prototypes/dominoes/DominozManager.h"

#include <algorithm>
#include <charconv>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/kvo/ExtensionMethods.h"
#include "game/match/RefList.h"
#include "game/prototypes/dominoes/BoardObject.h"

BoardObject* DominozManager::cell(int index) const { return Zandri::refAt(Board, index); }

// An end that has moved past the edge of the board has no cell, so kNoNumber stands in for its
// number.
std::int32_t DominozManager::pickIdAt(int index) const {
    const BoardObject* c = cell(index);
    return c != nullptr ? c->PickId : kNoNumber;
}

Players* DominozManager::hand(int seat) {
    if (seat < 0 || static_cast<std::size_t>(seat) >= GamePlayers.size()) return nullptr;
    return &GamePlayers[static_cast<std::size_t>(seat)];
}

void DominozManager::removeFromHand(const Dominoz& tile) {
    Players* seat = hand(tile.PlayerID);
    if (seat == nullptr) return;
    auto& tiles = seat->PlayerDominoz;
    // Compares addresses, not numbers, so exactly this tile leaves the hand. A tile that is not
    // listed changes nothing.
    const auto found = std::find_if(tiles.begin(), tiles.end(), [&](const auto& ref) { return ref.get() == &tile; });
    if (found != tiles.end()) tiles.erase(found);
}

// Both parts must be whole integers around the first underscore: "3_5" gives 3 and 5, while "3_",
// "_5" and "3_5a" fail. A failure in the second part leaves top already written, so the caller
// must reset both.
bool DominozManager::parseFace(const std::string& name, std::int32_t& top, std::int32_t& bottom) {
    const auto underscore = name.find('_');
    if (underscore == std::string::npos) return false;
    const auto parse = [](const char* first, const char* last, std::int32_t& out) {
        if (first == last) return false;
        auto [end, error] = std::from_chars(first, last, out);
        return error == std::errc{} && end == last;
    };
    const char* text = name.data();
    return parse(text, text + underscore, top) && parse(text + underscore + 1, text + name.size(), bottom);
}

void DominozManager::setInfo(const std::string& text) {
    if (engine::Text* label = GameInfo.get()) label->text = text;
}

void DominozManager::activateCell(int index) {
    if (BoardObject* c = cell(index)) c->gameObject().setActive(true);
}

void DominozManager::onStart() { startRoutine(StartGame()); }

engine::Routine DominozManager::StartGame() {
    // Cells reach the manager only through Instance, so it is set before any tile is dealt.
    Instance = this;
    CurrentIndex = Downindex = Upindex = kCentreCell;
    for (int i = 0; i < static_cast<int>(Board.size()); ++i) {
        if (BoardObject* c = cell(i)) {
            c->gameObject().setActive(false);
            // Ids follow the order of Board, because laying compares MyId with kCentreCell and
            // finds the neighbours at MyId - 1 and MyId + 1.
            c->MyId = i;
        }
    }
    activateCell(kCentreCell);
    deal();
    co_await engine::WaitForSeconds{kDealPause};
    engine().log().info("Game Start");
    // -1 means that nobody has played yet: NextTurn then skips its check for a winner and steps to
    // seat 0.
    CurrentTurn = -1;
    NextTurn();
}

void DominozManager::deal() {
    const int n = static_cast<int>(DSprites.size());
    ShuffledList.clear();
    // Indices are shuffled rather than the sprites, so DSprites keeps its order.
    for (int k = 0; k < n; ++k) ShuffledList.push_back(k);
    ExtensionMethods::Shuffle(ShuffledList);
    if (!Prefab) {
        engine().log().error("DominozManager: the tile template is missing");
        return;
    }
    for (int k = 0; k < n; ++k) {
        // Each seat gets a block of kHandSize consecutive positions in the shuffled list.
        // Positions beyond the last seat are logged and left undealt.
        const int seat = k / kHandSize;
        engine::SceneObject* parent = seat < kSeats ? Zandri::refAt(DominozParent, seat) : nullptr;
        Players* seatHand = hand(seat);
        if (parent == nullptr || seatHand == nullptr) {
            engine().log().error("DominozManager: no hand for deal position " + std::to_string(k));
            continue;
        }
        const engine::SpritePtr& face = DSprites[static_cast<std::size_t>(ShuffledList[static_cast<std::size_t>(k)])];
        engine::SceneObject& copy = engine().instantiate(*Prefab, parent, false);
        auto* tile = copy.getComponent<Dominoz>();
        if (tile == nullptr) {
            engine().log().error("DominozManager: the tile template has no Dominoz");
            engine().destroy(copy);
            continue;
        }
        seatHand->PlayerDominoz.emplace_back(tile);
        tile->PlayerID = seat;
        const bool computer = seat != 0;
        if (seat == 1 || seat == 3) copy.setLocalEulerAngles({0, 0, 180});
        tile->ISAI = computer;
        // A computer's tile shows the common dummy sprite; its real face waits in Orignal until
        // the tile is laid.
        if (auto* image = copy.getComponent<engine::Image>()) image->sprite = computer ? DummySprite : face;
        tile->Orignal = face;
        copy.setLocalScale(engine::Vec3::one());
        copy.setActive(true);
        const std::string name = face ? face->name : std::string();
        if (!parseFace(name, tile->TopId, tile->BottomId)) {
            engine().log().error("DominozManager: the tile face \"" + name + "\" is not <top>_<bottom>");
            tile->TopId = tile->BottomId = -1; // fits no end
            continue;
        }
        Total += tile->TopId + tile->BottomId;
    }
}

// Ends the current seat's turn and opens the next one. It loops because a human who cannot lay is
// passed over at once: the second round then moves on to seat 1 and returns.
void DominozManager::NextTurn() {
    for (;;) {
        if (CurrentTurn != -1) {
            const Players* seat = hand(CurrentTurn);
            // CurrentTurn still names the seat that has just played, so the winner must be found
            // before the step below. Returning without starting another turn ends the game.
            if (seat != nullptr && seat->PlayerDominoz.empty()) {
                setInfo("Player " + std::to_string(CurrentTurn) + " Won");
                return;
            }
        }
        CurrentTurn = CurrentTurn == kSeats - 1 ? 0 : CurrentTurn + 1;
        if (CurrentTurn != 0) {
            engine().log().info("Turn Of ");
            setInfo("Player " + std::to_string(CurrentTurn) + " Turn");
            startRoutine(AITurn(CurrentTurn));
            return;
        }
        setInfo("Your Turn");
        // Both ends are tested here, unlike in a computer's turn. Before the first tile is laid
        // they are the same centre cell.
        const std::int32_t up = pickIdAt(Upindex);
        const std::int32_t down = pickIdAt(Downindex);
        const Players* human = hand(0);
        const bool canLay = human != nullptr &&
                            std::any_of(human->PlayerDominoz.begin(), human->PlayerDominoz.end(), [&](const auto& ref) {
                                const Dominoz* t = ref.get();
                                return t != nullptr &&
                                       (t->TopId == up || t->BottomId == up || t->TopId == down || t->BottomId == down);
                            });
        // Nothing is scheduled here; the game rests until a successful drop calls NextTurn.
        if (canLay) return;
        engine().log().info("user Pass");
    }
}

engine::Routine DominozManager::AITurn(int id) {
    const std::int32_t up = pickIdAt(Upindex);
    const std::int32_t down = pickIdAt(Downindex);
    // The computer looks at one end only: the higher number, ties to the low end.
    const bool highEnd = up > down;
    // With 5 at the high end and 2 at the low end, only a 5 is looked for, and the seat passes
    // without one even if it holds a 2.
    const std::int32_t wanted = highEnd ? up : down;
    Dominoz* found = nullptr;
    if (const Players* seat = hand(id)) {
        for (const auto& ref : seat->PlayerDominoz) {
            Dominoz* t = ref.get();
            if (t != nullptr && (t->BottomId == wanted || t->TopId == wanted)) {
                found = t;
                // The first match in hand order is taken; no tile is weighed against another.
                break;
            }
        }
    }
    if (found != nullptr) {
        engine().log().info(highEnd ? "Find At Top" : "Find At Bottom");
        // AICOME erases the tile from the hand that the loop above walked, so it may run only
        // after that loop. The pointer stays usable because it refers to the tile, not to the list
        // entry.
        if (BoardObject* end = cell(highEnd ? Upindex : Downindex)) end->AICOME(*found);
        engine().log().info("Setting AI");
        co_await engine::WaitForSeconds{kComputerTurnSeconds};
    } else {
        engine().log().info("Pass");
        setInfo("Player " + std::to_string(id) + " Pass");
        co_await engine::WaitForSeconds{kComputerTurnSeconds};
    }
    // Runs only after the wait, so CurrentTurn stays on this seat meanwhile and the human's drops
    // are refused.
    NextTurn();
    co_await engine::NextFrame{};
}

// Moves the end on which a tile was laid one cell outwards and shows the new cell. BoardObject
// calls it before writing that cell's PickId.
void DominozManager::HasChanged(int index) {
    engine().log().info("HasChanged " + std::to_string(index));
    // The centre tile is the only one that opens both sides: from centre c the ends become c - 1
    // and c + 1.
    if (index == kCentreCell) {
        Downindex -= 1;
        Upindex += 1;
        activateCell(Downindex);
        activateCell(Upindex);
    } else if (index < kCentreCell) {
        Downindex -= 1;
        activateCell(Downindex);
    } else {
        Upindex += 1;
        // Past the edge of the board this shows nothing, yet the index has still moved, so that
        // end reads as kNoNumber.
        activateCell(Upindex);
    }
}
