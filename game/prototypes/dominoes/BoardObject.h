#pragma once
// One cell of the dominoes chain. The human lays a tile by dropping it on a
// free end; the computer lays through AICOME. Laying records the tile in the
// chain, turns it so that its matching half faces the tile it joins, and
// writes the number the next cell on that side requires.
#include <cstdint>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"
#include "game/prototypes/dominoes/Algin.h"

class Dominoz;

class BoardObject : public engine::Component, public engine::IDropHandler {
    ENGINE_COMPONENT(BoardObject)
public:
    std::int32_t MyId = 0;
    // The number a tile must show on one half to be laid here. The centre
    // cell's value is scene data; the others are written by the chain.
    std::int32_t PickId = 0;
    std::int32_t DownIndex = 0;
    std::int32_t BottomIndex = 0;
    Algin Myalgin = Algin::BOTHE;

    // The tile lying on the cell (its first child), or nullptr.
    engine::SceneObject* item() const;

    // The human's drop. Refused while no tile of the human is dragged, on an
    // occupied cell, for a tile without the cell's number (the centre takes
    // any tile), and outside the human's turn.
    void onDrop(engine::PointerEventData& data) override;
    // Lays the computer's tile `dom` here without checking that it fits, and
    // shows its face.
    void AICOME(Dominoz& dom);

    // The tile's rotation about the screen axis (0 or 180) once laid on cell
    // `myId` with mark `mark`; `cellAt90` says whether the cell itself is
    // turned by 90 degrees, `topFits` whether the tile's top half shows the
    // cell's number.
    static float flipFor(std::int32_t myId, Algin mark, bool cellAt90, bool topFits);

protected:
    bool wantsUpdate() const override { return false; }

private:
    void lay(Dominoz& tile, bool byComputer);
    bool turnedBy90() const;
};
