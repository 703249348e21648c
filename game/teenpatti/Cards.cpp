/*
 * Turns a hand rank into its name with a switch over the enumerators, falling back to digits for
 * other values.
 */
#include "game/teenpatti/Cards.h"

namespace TeenPatti {

std::string ToString(UserSpecificarion value) {
    switch (value) {
    case UserSpecificarion::Trail: return "Trail";
    case UserSpecificarion::PureSequence: return "PureSequence";
    case UserSpecificarion::Sequence: return "Sequence";
    case UserSpecificarion::Color: return "Color";
    case UserSpecificarion::Pair: return "Pair";
    case UserSpecificarion::HighCard: return "HighCard";
    }
    // The switch has no default case, so a compiler can warn about an unnamed enumerator.
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace TeenPatti
