#pragma once
// Timed routines: C++20 coroutines owned by a component and stepped by the
// engine once per frame. A routine is written as a function returning Routine
// and started with Component::startRoutine, which runs it synchronously up to
// its first wait:
//
//     engine::Routine Timer(int duration) {
//         for (int i = 0; i < duration; ++i) co_await engine::WaitForSeconds{1};
//     }
//     RoutineHandle h = startRoutine(Timer(30));
//
// Every wait resumes at the earliest in the next frame (end-of-frame waits in
// the same frame, after rendering). Waits in seconds count scaled game time, so
// a time scale of 0 holds them. A routine ends when it returns, when it is
// stopped by handle, or when its object is deactivated or destroyed.
//
// A Routine that is made and never started does nothing at all, so the type
// is [[nodiscard]]: a call whose routine is dropped is flagged at compile time.
// The engine that starts a routine is the one its waits read the clocks of.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>

#include "engine/block_pool.h"
#include "engine/time.h"

namespace engine {

class Component;
class Engine;

// What a suspended routine waits for: a frame after `frame` in which the
// clock of the wait (game time, or unscaled time for SecondsRealtime) has
// reached `until` (minus infinity for waits that need no time), or for
// EndOfFrame the end of the frame it waited in. An Until wait also asks its
// predicate, which lives in the awaiter, held in the routine's frame while it
// waits.
struct RoutineWait {
    enum class Kind : std::uint8_t { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until };
    double until = 0;
    std::uint64_t frame = 0; // frame in which the routine suspended
    Kind kind = Kind::None;
    const std::function<bool()>* predicate = nullptr;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        const Time* clock = nullptr; // the clocks of the engine that started it
        std::exception_ptr error;
        // Frames come from the engine's block pool: a routine that ends gives
        // its frame to the next one started.
        static void* operator new(std::size_t size) { return detail::BlockPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::BlockPool::release(frame, size); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Shared between the scheduler and any handles given out. The scheduler keeps
// what stepping a routine needs in its own lists; this is what a handle asks.
struct RoutineState {
    Component* owner = nullptr;
    std::uint32_t index = 0; // place in the scheduler's lists, kept by it
    bool stopped = false;    // stopped by handle, deactivation or destruction
    bool done = false;       // returned (or failed)
    bool finished() const { return stopped || done; }
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither returned nor been stopped.
    bool isRunning() const {
        auto s = state_.lock();
        return s && !s->finished();
    }
    explicit operator bool() const { return isRunning(); }
    void reset() { state_.reset(); }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

    // co_await handle waits until that routine has ended.
    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::weak_ptr<RoutineState> state_;
};

// ---- waits ---------------------------------------------------------------

namespace detail {
[[noreturn]] void routineNotStarted();
// Notes what the routine waits for. Only the engine resumes a routine, so a
// routine that reaches a wait has been started and knows its clocks.
inline const Time& suspendOn(Routine::Handle h, RoutineWait::Kind kind) {
    auto& p = h.promise();
    if (!p.clock) routineNotStarted();
    p.wait.kind = kind;
    p.wait.frame = p.clock->frameCount();
    return *p.clock;
}
inline constexpr double kNoTime = -std::numeric_limits<double>::infinity();
} // namespace detail

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        const Time& clock = detail::suspendOn(h, RoutineWait::Kind::Seconds);
        h.promise().wait.until = clock.timePrecise() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        const Time& clock = detail::suspendOn(h, RoutineWait::Kind::SecondsRealtime);
        h.promise().wait.until = clock.unscaledTimePrecise() + seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, RoutineWait::Kind::NextFrame);
        h.promise().wait.until = detail::kNoTime;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, RoutineWait::Kind::EndOfFrame);
        h.promise().wait.until = detail::kNoTime;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the predicate holds. The
// predicate is asked where the awaiter is, so it is awaited as co_await
// does: the awaiter lives until the routine resumes.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until a request reports done; R is anything with `bool isDone() const`
// held by shared pointer (HTTP operations, for example).
template <class R>
WaitUntil waitForRequest(std::shared_ptr<R> request) {
    return WaitUntil{[request] { return !request || request->isDone(); }};
}

struct RoutineHandle::Awaiter {
    explicit Awaiter(std::weak_ptr<RoutineState> t)
        : target(std::move(t)), ended{[t = target] {
              auto s = t.lock();
              return !s || s->finished();
          }} {}
    std::weak_ptr<RoutineState> target;
    WaitUntil ended;
    bool await_ready() const noexcept {
        auto s = target.lock();
        return !s || s->finished();
    }
    void await_suspend(Routine::Handle h) const { ended.await_suspend(h); }
    void await_resume() const noexcept {}
};

inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{state_}; }

} // namespace engine
