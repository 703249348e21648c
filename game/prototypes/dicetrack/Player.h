#pragma once
// A piece of the dice-track test: answers whether it may move for a roll.
#include <cstdint>

#include "engine/component.h"

class Player : public engine::Component {
    ENGINE_COMPONENT(Player)
public:
    // Designer-set; not read by the code.
    std::int32_t Index = 0;
    // The piece is already on the track.
    bool Isactive = false;
    // Designer-set; not read by the code.
    bool Isstart = false;

    // A piece on the track moves on any roll; one off the track enters only
    // on a six.
    bool ISCanmove(int val) const { return Isactive || val == 6; }

protected:
    bool wantsUpdate() const override { return false; }
};
