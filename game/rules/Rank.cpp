/*
 * Turns a rank into its fixed English name; a number outside the enumeration falls past the switch
 * and gives "HighCard".
 */
#include "game/rules/Rank.h"

namespace Zandri::rules {

std::string_view rankName(Rank rank) {
    switch (rank) {
    case Rank::Trail: return "Trail";
    case Rank::PureSequence: return "PureSequence";
    case Rank::Sequence: return "Sequence";
    case Rank::Color: return "Color";
    case Rank::Pair: return "Pair";
    case Rank::HighCard: return "HighCard";
    }
    return "HighCard";
}

} // namespace Zandri::rules
