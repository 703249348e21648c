#pragma once
// The dice-track test's manager: rolls the die on the die button, shows the
// roll and each of the four players' track positions.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/text.h"

class Playmanager : public engine::Component {
    ENGINE_COMPONENT(Playmanager)
public:
    static constexpr int kPlayers = 4;
    // Track position of a player not yet on the track.
    static constexpr int kOffTrack = -1;

    // Shows the last roll.
    engine::Ref<engine::Text> txtDiceval;
    // The last roll, 1 to 6.
    std::int32_t DiceVal = 0;
    // One track position per player.
    std::vector<std::int32_t> Players;
    // One label per player; at least four.
    std::vector<engine::Ref<engine::Text>> PlayerText;
    // Track squares on which a piece is safe.
    std::vector<std::int32_t> SafePoints;

    // Rolls the die (the die button's handler): DiceVal becomes 1..6 from the
    // engine's shared generator and txtDiceval shows it.
    void ClickOnDice();
    // Shows the first four players' positions on their labels. Missing
    // labels are reported to the log and skipped.
    void Set();

protected:
    // Set-up: appends the safe squares and four off-track players to what
    // the scene holds, then shows the positions.
    void onStart() override;
    bool wantsUpdate() const override { return false; }
};
