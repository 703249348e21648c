#pragma once
// Checked access to lists of scene references: an index outside the list or a
// reference whose target is gone gives nullptr instead of undefined behaviour.
#include <cstddef>
#include <vector>

#include "engine/object.h"

namespace Zandri {

template <class T>
T* refAt(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

} // namespace Zandri
