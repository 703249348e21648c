/*
 * Rolls the die and prints numbers on labels. onStart fills the lists before it calls Set, which
 * needs a label and a position for each player.
 */
#include "game/prototypes/dicetrack/Playmanager.h"

#include <cstddef>
#include <string>

#include "engine/engine.h"

void Playmanager::onStart() {
    for (int square : {0, 8, 13, 21, 26, 34, 39, 47}) SafePoints.push_back(square);
    for (int i = 0; i < kPlayers; ++i) Players.push_back(kOffTrack);
    Set();
}

void Playmanager::ClickOnDice() {
    DiceVal = engine::random().range(1, 7);
    if (txtDiceval) txtDiceval->text = std::to_string(DiceVal);
}

void Playmanager::Set() {
    bool complete = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPlayers); ++i) {
        engine::Text* label = i < PlayerText.size() ? PlayerText[i].get() : nullptr;
        // A gap is only noted here, so the remaining labels are still written and the log gets one
        // error, not one per player.
        if (!label || i >= Players.size()) {
            complete = false;
            continue;
        }
        label->text = std::to_string(Players[i]);
    }
    if (!complete) engine().log().error("Playmanager: four player labels and positions are needed");
}
