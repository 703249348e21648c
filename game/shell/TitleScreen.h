#pragma once
// The title screen. For now it only carries the match options: three
// process-wide settings that the title screen writes when a mode is chosen and
// the match reads when it starts. They live for the whole process, so a
// restart of the match repeats the same mode.
#include "engine/component.h"

class TitleScreen : public engine::Component {
    ENGINE_COMPONENT(TitleScreen)
public:
    // Number of seats of the next match, 2 to 4.
    static inline int NoOfPlayers = 2;
    // The computer plays seat 1.
    static inline bool ISAION = true;
    // A turn completing two or more ranked lines scores their sum times their number.
    static inline bool ISComboModeOn = false;

protected:
    bool wantsUpdate() const override { return false; }
};
