/*
 * Adds the card option switches to a settings column and ties them to one CardOptionsPanel on the
 * column's window, which gets both the pointers and the change events.
 */
#include "scenes/CardOptionsRows.h"

#include "scenes/Wiring.h"

namespace scenes {

CardOptionsPanel& addCardOptionRows(SettingsColumn& column) {
    auto& panel = column.window().addComponent<CardOptionsPanel>();
    engine::Toggle& deck = column.addSwitch("TglFourColourDeck", {.label = "4-colour deck"});
    engine::Toggle& hint = column.addSwitch("TglHintInMultiSeat", {.label = "Group hints", .isOn = true});
    engine::Toggle& cover = column.addSwitch("TglPrivateHandOver", {.label = "Cover hands"});
    panel.TglFourColourDeck = &deck;
    panel.TglHintInMultiSeat = &hint;
    panel.TglPrivateHandOver = &cover;
    // Bound after the fields are set, so a handler finds its switch pointers in place.
    bindChange(deck, panel, &CardOptionsPanel::Action_Four_Colour_Deck);
    bindChange(hint, panel, &CardOptionsPanel::Action_Hint_In_Multi_Seat);
    bindChange(cover, panel, &CardOptionsPanel::Action_Private_Hand_Over);
    return panel;
}

} // namespace scenes
