#pragma once
// The online services' asynchronous results. A task completes once (with a
// value, a fault text, or cancelled); continuations added with
// continueWithOnMainThread are posted to the current engine's main-thread
// queue when the task completes (or at once when it already has), so they run
// between frames on the main thread. Copies share one state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace platform {

enum class TaskStatus { Running, Completed, Faulted, Cancelled };

namespace detail {
// Posts to the current engine's main-thread queue; drops the work without one.
void postToMainThread(std::function<void()> fn);

template <class T>
struct TaskState {
    TaskStatus status = TaskStatus::Running;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::string fault;
    std::vector<std::function<void()>> continuations;
};
} // namespace detail

template <class T>
class Task {
public:
    Task() : state_(std::make_shared<detail::TaskState<T>>()) {}

    static Task completed() requires std::is_void_v<T> {
        Task t;
        t.complete();
        return t;
    }
    template <class U = T>
    static Task completed(U value) requires(!std::is_void_v<T>) {
        Task t;
        t.complete(std::move(value));
        return t;
    }

    TaskStatus status() const { return state_->status; }
    bool isCompleted() const { return state_->status != TaskStatus::Running; }
    bool isFaulted() const { return state_->status == TaskStatus::Faulted; }
    bool isCanceled() const { return state_->status == TaskStatus::Cancelled; }
    const std::string& fault() const { return state_->fault; }
    // The value of a completed task; throws std::logic_error otherwise.
    template <class U = T>
    const U& result() const requires(!std::is_void_v<T>) {
        if (state_->status != TaskStatus::Completed || !state_->value) throw std::logic_error("the task has no result");
        return *state_->value;
    }

    // Producer side; a second completion is ignored.
    void complete() requires std::is_void_v<T> { finish(TaskStatus::Completed, {}); }
    template <class U = T>
    void complete(U value) requires(!std::is_void_v<T>) {
        if (isCompleted()) return;
        state_->value = std::move(value);
        finish(TaskStatus::Completed, {});
    }
    void fail(std::string fault) { finish(TaskStatus::Faulted, std::move(fault)); }
    void cancel() { finish(TaskStatus::Cancelled, {}); }

    // Runs `fn(task)` on the main thread after completion.
    void continueWithOnMainThread(std::function<void(const Task&)> fn) const {
        if (isCompleted()) {
            detail::postToMainThread([state = state_, fn = std::move(fn)] { fn(Task(state)); });
            return;
        }
        // The stored continuation holds its task weakly: a task that never
        // completes must not keep itself alive through its own continuation.
        // When it completes, finish() runs with the state alive and the posted
        // work takes a strong reference.
        std::weak_ptr<detail::TaskState<T>> weak = state_;
        state_->continuations.push_back([weak, fn = std::move(fn)] {
            if (auto state = weak.lock()) detail::postToMainThread([state, fn] { fn(Task(state)); });
        });
    }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    void finish(TaskStatus status, std::string fault) {
        if (isCompleted()) return;
        state_->status = status;
        state_->fault = std::move(fault);
        auto continuations = std::move(state_->continuations);
        for (auto& c : continuations) c();
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

} // namespace platform
