#pragma once
// Stored choices about the cards, on the settings panels: the four-colour
// deck (each suit its own colour, larger indices; off by default), whether a
// hint is offered when people play each other (on by default; against the
// computer it always is), and the private hand-over between people (a cover
// over the hand tray between turns; off by default, no effect against the
// computer). Each time the panel is shown the switches show the stored
// choices; a change is stored at once.
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/toggle.h"

class CardOptionsPanel : public engine::Component {
    ENGINE_COMPONENT(CardOptionsPanel)
public:
    static constexpr std::string_view FourColourDeckKey = "FourColourDeck";
    static constexpr std::string_view HintInMultiSeatKey = "HintInMultiSeat";
    static constexpr std::string_view PrivateHandOverKey = "PrivateHandOver";
    static bool fourColourDeck();
    static bool hintInMultiSeat();
    static bool privateHandOver();

    // Scene data.
    engine::Ref<engine::Toggle> TglFourColourDeck;
    engine::Ref<engine::Toggle> TglHintInMultiSeat;
    engine::Ref<engine::Toggle> TglPrivateHandOver;

    // Handlers, bound by the scene: changes of the switches.
    void Action_Four_Colour_Deck();
    void Action_Hint_In_Multi_Seat();
    // Applies from the next turn change on: a cover already shown stays
    // until it is tapped.
    void Action_Private_Hand_Over();

protected:
    void onEnable() override;
    bool wantsUpdate() const override { return false; }
};
