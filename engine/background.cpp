#include "engine/background.h"

namespace engine {

BackgroundWorker::BackgroundWorker(MainThreadQueue& mainThread) : mainThread_(mainThread) {
    thread_ = std::thread([this] { loop(); });
}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
    alive_.reset();
}

void BackgroundWorker::enqueue(Job job) {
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
