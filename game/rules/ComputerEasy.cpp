// Easy: plays like Normal until its own rule is written.
#include "game/rules/Computer.h"

namespace Zandri::rules {

std::optional<Move> chooseEasy(const SeatView& view, RandomSource& random) { return chooseNormal(view, random); }

} // namespace Zandri::rules
