#pragma once
// The rules shown by the rules panels of the title screen and of the match.
namespace scenes {

inline constexpr const char* kRulesText =
    "Take turns placing one card from your hand on an empty cell of the board.\n\n"
    "Every three cards in a row, a column or a diagonal form a line. The card that "
    "completes a line scores it:\n"
    "  Trail (three of a kind)  100\n"
    "  Pure sequence  60\n"
    "  Sequence  40\n"
    "  Color (one suit)  20\n"
    "  Pair  10\n\n"
    "In combo mode a card that completes several lines scores their sum times their number.\n\n"
    "A turn lasts 30 seconds. When the board is full, the highest score wins.";

} // namespace scenes
