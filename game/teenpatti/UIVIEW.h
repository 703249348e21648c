#pragma once
// The panel of one seat: its three card pictures and its two result texts.
// Holds references to scene elements only.
#include <vector>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace TeenPatti {

struct UIVIEW {
    std::vector<engine::Ref<engine::Image>> VisibalCards;
    // "Win, " for a winner, followed by the hand's three card numbers.
    engine::Ref<engine::Text> WinStatus;
    // The name of the hand's rank.
    engine::Ref<engine::Text> Userspec;
};

} // namespace TeenPatti
