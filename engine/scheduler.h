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
    Scheduler(Time& time, Log& log) : time_(time), log_(log) {}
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
    // When a frame step may resume a routine, copied from its promise each
    // time it suspends: in a frame after the one it waited in, once the clock
    // of its wait reaches `until`. The two fit one comparable value each, so
    // a step reads 16 bytes a routine to tell which are due.
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    struct Wake {
        double until = 0;
        std::uint64_t after = kNever; // (frame << 1) | clock (1: unscaled); kNever: not in a frame step
    };
    // The rest of what stepping a routine needs, beside its wake.
    struct Slot {
        Routine::Handle handle; // empty once the routine has finished
        RoutineWait::Kind kind = RoutineWait::Kind::None;
        bool running = false;        // inside resume() right now
        bool stoppedRunning = false; // stopped while running: destroyed when it suspends
    };
    void resume(std::size_t index);
    [[gnu::noinline, gnu::cold]] void ended(std::size_t index);
    void setWait(std::size_t index, const RoutineWait& wait);
    void finish(std::size_t index);
    void sweep();
    // How many routines and invokes a component has pending, kept in the
    // component so that stopping or cancelling those of one that has none
    // costs nothing.
    static std::uint32_t pending(const Component& owner);
    static std::uint32_t& pending(Component& owner);

    Time& time_;
    Log& log_;
    // One entry per routine in each, in start order.
    std::vector<Wake> wakes_;
    std::vector<Slot> slots_;
    std::vector<std::shared_ptr<RoutineState>> states_;
    std::vector<std::uint32_t> dueRoutines_; // kept for its storage
    std::size_t endOfFrameWaits_ = 0;        // routines waiting for the end of a frame
    bool sweepDue_ = false;                  // some routine has finished
    std::vector<std::shared_ptr<PendingInvoke>> invokes_;
    std::vector<std::shared_ptr<PendingInvoke>> due_; // kept for its storage
};

} // namespace engine
