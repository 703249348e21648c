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
#include <cstddef>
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

namespace detail {
// How a suspended routine's wait is told. Most waits are told by the
// scheduler from the routine's wake, two numbers its awaiter writes straight
// into the scheduler's lists: the game time it waits for (minus infinity for
// waits that need no time) and the frame it waited in; it is due in a later
// frame once game time has reached that. The two lie kWakeLanes doubles
// apart, so that a step compares the wakes of several routines at once. A
// wait for the end of a frame, and a routine that waits for nothing the
// scheduler steps, have a frame of plus infinity (never due in a frame step);
// the first has a time of minus infinity, the second plus infinity.
inline constexpr std::size_t kWakeLanes = 4;
inline constexpr double kNoTime = -std::numeric_limits<double>::infinity();
inline constexpr double kNever = std::numeric_limits<double>::infinity();
// Waits the scheduler asks about once their wake is due, at their turn.
enum class WaitCheck : std::uint8_t {
    None,
    Until,    // asks the predicate, which lives in the awaiter, held in the routine's frame while it waits
    Realtime, // unscaled time has reached realtimeUntil
    Finished, // the scheduler's mark for a routine that has finished: never resumed
};
// A routine's run state, in its promise: running (inside a resume, or its
// Until predicate being asked), and stopped while running (destroyed once it
// suspends). Its waits clear the first as they suspend, so a routine that
// suspends on one of them, not stopped, leaves none set.
inline constexpr std::uint8_t kRunning = 1;
inline constexpr std::uint8_t kStoppedRunning = 2;
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        // The routine's wake in the scheduler's lists (its time; its frame
        // lies kWakeLanes on), kept there by the scheduler; null until the
        // routine is started.
        double* wake = nullptr;
        const Time* clock = nullptr;     // the clocks of the engine that started it
        bool* endOfFrameWaits = nullptr; // the scheduler's note that some routine waits for the end of a frame
        const std::function<bool()>* predicate = nullptr; // an Until wait's
        double realtimeUntil = 0;                         // a SecondsRealtime wait's, in unscaled time
        std::uint8_t state = 0;                           // detail::kRunning, detail::kStoppedRunning
        detail::WaitCheck check = detail::WaitCheck::None;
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
// The clocks of a routine about to wait. Only the engine resumes a routine,
// so a routine that reaches a wait has been started and has its clocks and
// its wake.
inline const Time& waitClocks(const Routine::promise_type& p) {
    if (!p.wake) routineNotStarted();
    return *p.clock;
}
// Writes the wake of a routine waiting in a frame step and suspends it: due
// in a frame after this one once game time has reached `until`.
inline void waitInFrame(Routine::promise_type& p, const Time& clock, double until) {
    p.wake[0] = until;
    p.wake[kWakeLanes] = static_cast<double>(static_cast<std::int64_t>(clock.frameCount()));
    p.state &= static_cast<std::uint8_t>(~kRunning);
}
} // namespace detail

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        const Time& clock = detail::waitClocks(p);
        detail::waitInFrame(p, clock, clock.timePrecise() + seconds);
    }
    void await_resume() const noexcept {}
};

// Unscaled time is not what the scheduler tells wakes by: the wait is due
// in every later frame and asked at its turn.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        const Time& clock = detail::waitClocks(p);
        p.realtimeUntil = clock.unscaledTimePrecise() + seconds;
        p.check = detail::WaitCheck::Realtime;
        detail::waitInFrame(p, clock, detail::kNoTime);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        detail::waitInFrame(p, detail::waitClocks(p), detail::kNoTime);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        detail::waitClocks(p);
        p.wake[0] = detail::kNoTime;
        p.wake[detail::kWakeLanes] = detail::kNever;
        *p.endOfFrameWaits = true;
        p.state &= static_cast<std::uint8_t>(~detail::kRunning);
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
