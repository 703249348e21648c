#include "engine/background.h"

namespace engine {

namespace {
// The browser build has no threads: jobs run at once on the main thread, and
// their results still arrive through the queue at the next drain.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
} // namespace

BackgroundWorker::BackgroundWorker(MainThreadQueue& mainThread) : mainThread_(mainThread) {
    if (kThreads) thread_ = std::thread([this] { loop(); });
}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    alive_.reset();
}

void BackgroundWorker::enqueue(Job job) {
    if (!kThreads) {
        mainThread_.post([alive = std::weak_ptr<int>(alive_), deliver = job()] {
            if (!alive.expired()) deliver();
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWorker::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::function<void()> deliver = job();
        mainThread_.post([alive = std::weak_ptr<int>(alive_), deliver = std::move(deliver)] {
            if (!alive.expired()) deliver();
        });
    }
}

} // namespace engine
