#pragma once
// Work that other threads hand to the main thread. The engine drains the queue
// once per frame, before input, so every callback runs between frames on the
// thread that owns the scene graph.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Thread-safe. The function runs on the main thread at the next drain.
    void post(std::function<void()> fn);
    // Main thread only. Runs everything posted before the call; work posted
    // while draining waits for the next drain. Returns how many ran.
    std::size_t drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
