/*
 * Turns two positions counted from 1 into indices, in place, then exchanges those entries.
 */
#include "game/kvo/RplaceList.h"

#include "game/kvo/ExtensionMethods.h"

namespace KVO {

void RplaceList::Replace_Option() {
    --NO1;
    --NO2;
    ExtensionMethods::Swap(Levels, NO1, NO2);
}

} // namespace KVO
