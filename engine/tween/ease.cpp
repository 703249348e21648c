/*
 * Names the easing curves through one switch, which also decides whether an Ease value counts as
 * valid.
 */
#include "engine/tween/ease.h"

namespace engine {

bool isValidEase(Ease ease) { return easeName(ease) != "?"; }

std::string_view easeName(Ease ease) {
    switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::OutBack: return "OutBack";
    case Ease::InBack: return "InBack";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    }
    // An enumerator added without a case above would land here too, and isValidEase would then
    // reject it.
    return "?";
}

} // namespace engine
