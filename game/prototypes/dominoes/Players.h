#pragma once
// One seat's hand in the dominoes prototype: the tiles it still holds, in
// deal order.
#include <vector>

#include "engine/object.h"

class Dominoz;

struct Players {
    std::vector<engine::Ref<Dominoz>> PlayerDominoz;
};
