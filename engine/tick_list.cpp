#include "engine/tick_list.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

TickList::Walking::Walking(TickList& l) : list(l) {
    if (list.walking_) throw std::logic_error("the tick list is already being walked");
    list.walking_ = true;
}

TickList::Walking::~Walking() {
    list.walking_ = false;
    list.inserted_ = false;
    list.compact();
}

std::vector<TickList::Entry>::iterator TickList::find(std::uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, std::uint64_t o) { return e.order < o; });
}

void TickList::add(Component& c, std::uint64_t order) {
    auto it = find(order);
    if (it != entries_.end() && it->order == order) {
        // The entry it left during this walk.
        if (!it->component) --holes_;
        it->component = &c;
        return;
    }
    entries_.insert(it, Entry{order, &c});
    // The walk's current entry may have moved; it looks for it again.
    if (walking_) inserted_ = true;
}

void TickList::remove(std::uint64_t order) {
    auto it = find(order);
    if (it == entries_.end() || it->order != order || !it->component) return;
    if (walking_) {
        // Erasing would move the entries under the walk; leave a hole.
        it->component = nullptr;
        ++holes_;
    } else {
        entries_.erase(it);
    }
}

void TickList::compact() {
    if (holes_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
}

} // namespace engine
