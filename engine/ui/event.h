#pragma once
// An event with two kinds of listeners: persistent ones, which the scene sets
// up the way a designer would, and run-time ones, which code adds while the
// game runs. invoke() calls the persistent listeners first, then the run-time
// ones, each kind in the order added.
//
// Listeners may add or remove listeners while the event is being invoked: a
// listener added during an invoke is first called by the next invoke, and one
// removed during an invoke is not called for the rest of it. Copying an event
// (a template copied into the scene) copies only its persistent listeners, as
// run-time listeners belong to the code that added them.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    Event() = default;
    Event(const Event& other) : persistent_(other.persistent_), nextId_(other.nextId_) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            persistent_ = other.persistent_;
            nextId_ = other.nextId_;
            runtime_.clear();
        }
        return *this;
    }

    ListenerId addPersistentListener(Listener fn) { return add(persistent_, std::move(fn)); }
    ListenerId addListener(Listener fn) { return add(runtime_, std::move(fn)); }
    // Removes a run-time listener; persistent ones stay. Returns whether it was found.
    bool removeListener(ListenerId id) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                runtime_.erase(it);
                return true;
            }
        return false;
    }
    // Removes every run-time listener; the persistent ones stay.
    void removeAllListeners() {
        for (auto& e : runtime_) e->removed = true;
        runtime_.clear();
    }

    std::size_t persistentListenerCount() const { return persistent_.size(); }
    std::size_t listenerCount() const { return runtime_.size(); }

    void invoke(Args... args) {
        std::vector<std::shared_ptr<Entry>> snapshot(persistent_);
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool removed = false;
    };
    ListenerId add(std::vector<std::shared_ptr<Entry>>& list, Listener fn) {
        const ListenerId id = nextId_++;
        list.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
        return id;
    }

    std::vector<std::shared_ptr<Entry>> persistent_;
    std::vector<std::shared_ptr<Entry>> runtime_;
    ListenerId nextId_ = 1;
};

} // namespace engine
