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
        // The place of the walk lives in registers, not in the list. Only an
        // insertion moves the entries during a walk (a removal leaves a
        // hole), and it says so through inserted_: the walk then finds its
        // own entry again by its order. Reading a flag after each call costs
        // less than reloading the list's bounds after every hook.
        Entry* at = entries_.data();
        Entry* end = at + entries_.size();
        for (; at != end; ++at) {
            Component* c = at->component;
            if (!c) continue;
            const std::uint64_t order = at->order;
            hook(*c);
            if (inserted_) [[unlikely]] {
                inserted_ = false;
                at = &*find(order);
                end = entries_.data() + entries_.size();
            }
        }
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
    bool walking_ = false;
    bool inserted_ = false; // an entry was inserted during the walk
};

} // namespace engine
