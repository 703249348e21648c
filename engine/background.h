#pragma once
// Work that must not hold up the main thread (decoding a downloaded picture).
// One worker thread runs the jobs in order; each result comes back to the
// main thread through the MainThreadQueue, where its task becomes done.
// Destroying the worker drops jobs not yet run and every result not yet
// delivered, so nothing reaches a task after its engine is gone. Where the
// platform has no threads (the browser build) a job runs at once on the main
// thread; its result still arrives at the next drain.
#include "engine/main_thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

// The main thread's view of one job: done once its result arrived.
template <class R>
class BackgroundTask {
public:
    bool isDone() const { return result_.has_value(); }
    // Meaningful once isDone().
    R& result() { return *result_; }
    const R& result() const { return *result_; }
    void complete(R value) { result_ = std::move(value); }

private:
    std::optional<R> result_;
};

class BackgroundWorker {
public:
    explicit BackgroundWorker(MainThreadQueue& mainThread);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Main thread. `work` runs on the worker thread and must touch nothing
    // the main thread uses; its result is handed to the task on the main thread.
    template <class R>
    std::shared_ptr<BackgroundTask<R>> run(std::function<R()> work) {
        auto task = std::make_shared<BackgroundTask<R>>();
        enqueue([work = std::move(work), task]() mutable -> std::function<void()> {
            R value = work();
            return [task, value = std::move(value)]() mutable { task->complete(std::move(value)); };
        });
        return task;
    }

private:
    // A job returns what the main thread does with its result.
    using Job = std::function<std::function<void()>()>;
    void enqueue(Job job);
    void loop();

    MainThreadQueue& mainThread_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
