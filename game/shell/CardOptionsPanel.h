#pragma once
// Two stored choices about the cards, on the settings panels: the four-colour
// deck (each suit its own colour, larger indices; off by default) and whether
// a hint is offered when people play each other (on by default; against the
// computer it always is). Each time the panel is shown the switches show the
// stored choices; a change is stored at once.
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/toggle.h"

class CardOptionsPanel : public engine::Component {
    ENGINE_COMPONENT(CardOptionsPanel)
public:
    static constexpr std::string_view FourColourDeckKey = "FourColourDeck";
    static constexpr std::string_view HintInMultiSeatKey = "HintInMultiSeat";
    static bool fourColourDeck();
    static bool hintInMultiSeat();

    // Scene data.
    engine::Ref<engine::Toggle> TglFourColourDeck;
    engine::Ref<engine::Toggle> TglHintInMultiSeat;

    // Handlers, bound by the scene: changes of the switches.
    void Action_Four_Colour_Deck();
    void Action_Hint_In_Multi_Seat();

protected:
    void onEnable() override;
    bool wantsUpdate() const override { return false; }
};
