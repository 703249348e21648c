#pragma once
// The controller of the dominoes prototype: four seats (0 the human, 1 to 3
// computer players) with seven tiles each, one chain that grows from the
// centre cell toward both ends, turns in seat order, and the first seat to
// empty its hand wins. Its start routine deals and opens the first turn after
// a pause of two seconds.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "game/prototypes/dominoes/Dominoz.h"
#include "game/prototypes/dominoes/Players.h"
#include "game/prototypes/inventory/IHasChanged.h"

// The cells include this header to reach the manager; the manager only names
// them here, so the two headers do not include each other.
class BoardObject;

class DominozManager : public engine::Component, public IHasChanged {
    ENGINE_COMPONENT(DominozManager)
public:
    static constexpr std::int32_t kCentreCell = 17;
    static constexpr int kSeats = 4;
    static constexpr int kHandSize = 7;
    static constexpr float kDealPause = 2.0f;
    static constexpr float kComputerTurnSeconds = 3.0f;
    // The number an end without a free cell requires: no tile shows it, so
    // nobody lays there.
    static constexpr std::int32_t kNoNumber = std::numeric_limits<std::int32_t>::min();

    // ---- fields, in the documented order --------------------------------
    engine::Ref<engine::SceneObject> slots; // scene data, not read by the game
    static inline engine::Ref<DominozManager> Instance;
    std::int32_t Downindex = 0;
    std::int32_t Upindex = 0;
    std::int32_t CurrentIndex = 0;
    std::int32_t Total = 0;
    engine::Ref<engine::Text> GameInfo; // scene data
    std::vector<std::int32_t> ShuffledList;
    std::vector<engine::Ref<BoardObject>> Board;                 // scene data
    std::vector<engine::SpritePtr> DSprites;                     // scene data
    engine::Ref<engine::SceneObject> Prefab;                     // scene data
    std::vector<engine::Ref<engine::SceneObject>> DominozParent; // scene data
    std::vector<engine::Ref<engine::SceneObject>> Dominoes;      // scene data, not read
    std::vector<Players> GamePlayers;                            // scene data
    engine::SpritePtr DummySprite;                               // scene data

    // Extends the chain's free ends after a tile was laid on cell `index`.
    void HasChanged(int index) override;
    // Passes the turn on, detects the winner and passes the human at once
    // when no tile of its hand fits an end.
    void NextTurn();

    // Seat whose turn it is; -1 before the first turn.
    std::int32_t currentTurn() const { return CurrentTurn; }
    // The cell at `index` of Board, or nullptr outside it.
    BoardObject* cell(int index) const;
    // The cell's PickId, or kNoNumber when Board has no cell there.
    std::int32_t pickIdAt(int index) const;
    // The hand of `seat`, or nullptr outside GamePlayers.
    Players* hand(int seat);
    // Takes `tile` out of its seat's hand.
    void removeFromHand(const Dominoz& tile);
    // Splits a face name "<top>_<bottom>" into its two numbers; false when it
    // is not two decimal numbers joined by an underscore.
    static bool parseFace(const std::string& name, std::int32_t& top, std::int32_t& bottom);

protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine StartGame();
    engine::Routine AITurn(int id);
    void deal();
    void setInfo(const std::string& text);
    void activateCell(int index);

    std::int32_t CurrentTurn = -1;
};
