#pragma once
// The engine's timed routines and delayed named invokes: who owns them, when
// each is due, and resuming or calling it then. The rules of when a component
// may start one, and when all of a component's routines stop, are the
// engine's; this part keeps the lists and steps them.
//
// Routines resume in the order they were started; a routine started while the
// list is being stepped waits for the next step. Invokes that fall due in the
// same step run by due time, ties in the order they were scheduled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Engine;
class Log;
class Time;

class Scheduler {
public:
    Scheduler(Time& time, Log& log) : time_(time), log_(log), finished_(finishedMark()) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait; its waits read `engine`'s clocks.
    RoutineHandle start(Engine& engine, Component& owner, Routine::Handle routine);
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& owner);
    std::size_t routineCount() const;
    // Resumes the routines whose wait is over: frame waits, or with
    // `endOfFrame` those waiting for the end of this frame.
    void resumeRoutines(bool endOfFrame);

    void schedule(Component& owner, const std::string& name, float seconds, std::function<void()> fn);
    // Every invoke of the owner, or only those of one name.
    void cancel(const Component& owner, const std::string* name);
    bool isInvoking(const Component& owner, const std::string& name) const;
    // Calls the invokes that are due, skipping those whose owner is gone or
    // for which `ownerLeaving` holds.
    void runInvokes(bool (*ownerLeaving)(const Component&));

    // Drops everything (the engine is going).
    void clear();

private:
    struct PendingInvoke {
        Component* owner;
        std::shared_ptr<detail::LifeBlock> ownerLife;
        std::string name;
        double at;
        std::uint64_t frame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    // The wakes of kWakeLanes routines, in start order: their times, then
    // the frames they waited in (see detail::kWakeLanes). A routine's
    // awaiter writes its wake here through its promise, which the scheduler
    // points at it again whenever the lists move.
    static constexpr std::size_t kLanes = detail::kWakeLanes;
    struct alignas(64) WakeBlock {
        double lanes[2 * kLanes] = {detail::kNever, detail::kNever, detail::kNever, detail::kNever,
                                    detail::kNever, detail::kNever, detail::kNever, detail::kNever};
    };
    static_assert(kLanes == 4, "a block is one line of four routines' wakes");
    double* wakeOf(std::size_t index) { return &wakes_[index / kLanes].lanes[index % kLanes]; }
    // Points the promises of routines [from, to) at their wakes.
    void pointWakes(std::size_t from, std::size_t to);
    // Tells which routines of the first `n` are due, into dueRoutines_.
    std::size_t dueInFrame(std::size_t n);
    std::size_t dueAtEndOfFrame(std::size_t n);
    void resume(std::size_t index);
    void resume(Routine::Handle h, std::size_t index); // h is handles_[index]
    static void clearWake(double* wake) {
        wake[0] = detail::kNever;
        wake[kLanes] = detail::kNever;
    }
    // What follows a run that left the routine's state set: it returned,
    // failed, was stopped, or suspended on an awaitable of its own.
    [[gnu::noinline, gnu::cold]] void afterRun(std::size_t index);
    [[gnu::noinline, gnu::cold]] void ended(std::size_t index);
    // A due routine whose wait is asked at its turn: whether to resume it.
    [[gnu::noinline]] bool holdsAtTurn(std::size_t index);
    void finish(std::size_t index);
    void sweep();
    // Stands in the lists for a routine that has finished until the sweep
    // drops it: a frame that is never resumed, whose wait is asked at its
    // turn and never holds, so a step needs no test of its own for it.
    static Routine::Handle finishedMark();
    // How many routines and invokes a component has pending, kept in the
    // component so that stopping or cancelling those of one that has none
    // costs nothing.
    static std::uint32_t pending(const Component& owner);
    static std::uint32_t& pending(Component& owner);

    Time& time_;
    Log& log_;
    // One entry per routine in each, in start order (a wake per lane of
    // wakes_). A finished routine's handle is finished_ until the sweep.
    std::vector<WakeBlock> wakes_;
    std::vector<Routine::Handle> handles_;
    std::vector<std::shared_ptr<RoutineState>> states_;
    std::vector<std::uint32_t> dueRoutines_; // kept for its storage
    bool endOfFrameWaits_ = false;           // some routine has waited for the end of a frame since the last such step
    bool sweepDue_ = false;                  // some routine has finished
    Routine::Handle finished_;
    std::vector<std::shared_ptr<PendingInvoke>> invokes_;
    std::vector<std::shared_ptr<PendingInvoke>> due_; // kept for its storage
};

} // namespace engine
