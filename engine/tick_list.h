#pragma once
// The components that tick this frame, in creation order: started, enabled
// and active in the hierarchy, not destroyed, and of a type that wants the
// per-frame hooks. The engine adds and removes entries as those states
// change, so a frame visits only what ticks.
//
// A walk is safe against changes its hooks make: a component that stops
// ticking before its turn is skipped, one that starts ticking again later in
// the order is visited in the same walk, as it would be by a walk that asked
// every component at its turn.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class TickList {
public:
    void add(Component& c, std::uint64_t order);
    void remove(std::uint64_t order);
    // Calls (c.*hook)() for every entry in order.
    template <class Hook>
    void walk(Hook&& hook) {
        Walking guard(*this);
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
            if (Component* c = entries_[cursor_].component) hook(*c);
    }
    std::size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        std::uint64_t order;
        Component* component; // null for an entry removed during a walk
    };
    struct Walking {
        explicit Walking(TickList& list);
        ~Walking();
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;
        TickList& list;
    };
    std::vector<Entry>::iterator find(std::uint64_t order);
    void compact();

    std::vector<Entry> entries_; // ascending order
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    bool walking_ = false;
};

} // namespace engine
