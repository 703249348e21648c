// Hard: plays like Normal until its look-ahead is written.
#include "game/rules/Computer.h"

namespace Zandri::rules {

std::optional<Move> chooseHard(const SeatView& view, RandomSource& random) { return chooseNormal(view, random); }

} // namespace Zandri::rules
