#include "scenes/CardOptionsRows.h"

#include "scenes/SceneKit.h"
#include "scenes/Wiring.h"

namespace scenes {

CardOptionsPanel& addCardOptionRows(engine::Engine& engine, engine::SceneObject& window, float firstRowY) {
    auto& panel = window.addComponent<CardOptionsPanel>();
    engine::Toggle& deck = toggleObject(engine, "TglFourColourDeck", window, {0, firstRowY},
                                        {.label = "4-colour deck"});
    engine::Toggle& hint = toggleObject(engine, "TglHintInMultiSeat", window, {0, firstRowY - kCardOptionsRowPitch},
                                        {.label = "Group hints", .isOn = true});
    engine::Toggle& cover = toggleObject(engine, "TglPrivateHandOver", window,
                                         {0, firstRowY - 2 * kCardOptionsRowPitch}, {.label = "Cover hands"});
    panel.TglFourColourDeck = &deck;
    panel.TglHintInMultiSeat = &hint;
    panel.TglPrivateHandOver = &cover;
    bindChange(deck, panel, &CardOptionsPanel::Action_Four_Colour_Deck);
    bindChange(hint, panel, &CardOptionsPanel::Action_Hint_In_Multi_Seat);
    bindChange(cover, panel, &CardOptionsPanel::Action_Private_Hand_Over);
    return panel;
}

} // namespace scenes
