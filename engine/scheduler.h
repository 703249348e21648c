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
    // What a routine waits for, copied from its promise each time it
    // suspends, so that a step reads one compact list and touches only the
    // routines that are due.
    struct Wake {
        RoutineWait::Kind kind = RoutineWait::Kind::None;
        std::uint64_t frame = 0;
        double until = 0;
    };
    void resume(std::size_t index);
    void sweep();

    Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_; // start order
    std::vector<Wake> wakes_;                             // one per routine
    std::vector<std::uint32_t> dueRoutines_;              // kept for its storage
    bool sweepDue_ = false;                               // some routine has finished
    std::vector<std::shared_ptr<PendingInvoke>> invokes_;
    std::vector<std::shared_ptr<PendingInvoke>> due_; // kept for its storage
};

} // namespace engine
