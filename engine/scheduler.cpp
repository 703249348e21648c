#include "engine/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

// ---- routines ------------------------------------------------------------

RoutineHandle Scheduler::start(Engine& engine, Component& owner, Routine::Handle routine) {
    routine.promise().engine = &engine;
    routine.promise().clock = &engine.time();
    // The state and its count share one block of the pool.
    auto state = std::allocate_shared<RoutineState>(detail::BlockAllocator<RoutineState>{});
    state->handle = routine;
    state->owner = &owner;
    routines_.push_back(state);
    wakes_.emplace_back();
    resume(routines_.size() - 1);
    return RoutineHandle(state);
}

void Scheduler::resume(std::size_t index) {
    // Held by the list until the next sweep, which never runs inside a step.
    RoutineState& s = *routines_[index];
    if (s.finished() || !s.handle) return;
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        s.done = true;
        if (auto err = s.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                log_.error(std::string("Routine on '") + s.owner->gameObject().name() + "' failed: " + e.what());
            } catch (...) {
                log_.error("Routine on '" + s.owner->gameObject().name() + "' failed");
            }
        }
    }
    if (s.finished()) {
        s.handle.destroy();
        s.handle = {};
        wakes_[index] = Wake{};
        sweepDue_ = true;
        return;
    }
    const RoutineWait& w = s.handle.promise().wait;
    wakes_[index] = Wake{w.kind, w.frame, w.until};
}

void Scheduler::stop(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s || s->finished()) return;
    s->stopped = true;
    sweepDue_ = true;
    // A routine that stops itself is destroyed when it next suspends.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished()) stop(RoutineHandle(s));
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished(); }));
}

void Scheduler::resumeRoutines(bool endOfFrame) {
    const std::uint64_t frame = time_.frameCount();
    const double now = time_.timePrecise();
    const double nowUnscaled = time_.unscaledTimePrecise();
    // Routines started by those resumed here lie past `n` and wait for the
    // next step; the lists may grow meanwhile, so entries are read by index.
    const std::size_t n = routines_.size();
    // First the routines that are due, in order, told without a branch per
    // routine (which of them are due follows no pattern a branch could
    // learn). A routine's wait changes only when that routine runs, so
    // telling them all before running any is what telling each at its turn
    // would tell; a predicate is the exception and is asked at its turn.
    using K = RoutineWait::Kind;
    dueRoutines_.resize(n);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wake& w = wakes_[i];
        bool due;
        if (endOfFrame) {
            due = (w.kind == K::EndOfFrame) & (frame >= w.frame);
        } else {
            due = (frame > w.frame) &
                  ((w.kind == K::NextFrame) | (w.kind == K::Until) | ((w.kind == K::Seconds) & (now >= w.until)) |
                   ((w.kind == K::SecondsRealtime) & (nowUnscaled >= w.until)));
        }
        dueRoutines_[count] = static_cast<std::uint32_t>(i);
        count += due;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = dueRoutines_[k];
        if (wakes_[i].kind == K::Until) {
            RoutineState& s = *routines_[i];
            if (s.finished() || !s.handle) continue;
            const auto& predicate = s.handle.promise().wait.predicate;
            if (predicate && !predicate()) continue;
        }
        resume(i);
    }
    if (sweepDue_) sweep();
}

void Scheduler::sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->finished()) continue;
        if (kept != i) {
            routines_[kept] = std::move(routines_[i]);
            wakes_[kept] = wakes_[i];
        }
        ++kept;
    }
    routines_.resize(kept);
    wakes_.resize(kept);
    sweepDue_ = false;
}

// ---- invokes -------------------------------------------------------------

void Scheduler::schedule(Component& owner, const std::string& name, float seconds, std::function<void()> fn) {
    auto inv = std::make_shared<PendingInvoke>();
    inv->owner = &owner;
    inv->ownerLife = owner.lifeBlock();
    inv->name = name;
    inv->at = time_.timePrecise() + std::max(0.0f, seconds);
    inv->frame = time_.frameCount();
    inv->fn = std::move(fn);
    invokes_.push_back(std::move(inv));
}

void Scheduler::cancel(const Component& owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv->owner == &owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& inv) { return !inv->cancelled && inv->owner == &owner && inv->name == name; });
}

void Scheduler::runInvokes(bool (*ownerLeaving)(const Component&)) {
    const double now = time_.timePrecise();
    const std::uint64_t frame = time_.frameCount();
    due_.clear();
    for (auto& inv : invokes_)
        if (!inv->cancelled && frame > inv->frame && now >= inv->at) due_.push_back(inv);
    std::stable_sort(due_.begin(), due_.end(), [](const auto& a, const auto& b) { return a->at < b->at; });
    // Kept alive by the batch: a callback may cancel or schedule others.
    for (std::size_t i = 0; i < due_.size(); ++i) {
        PendingInvoke& inv = *due_[i];
        // An earlier invoke of this batch may have cancelled this one.
        if (inv.cancelled) continue;
        inv.cancelled = true;
        if (!inv.ownerLife->alive() || ownerLeaving(*inv.owner)) continue;
        if (inv.fn) inv.fn();
    }
    due_.clear();
    std::erase_if(invokes_, [](const auto& inv) { return inv->cancelled || !inv->ownerLife->alive(); });
}

void Scheduler::clear() {
    routines_.clear();
    wakes_.clear();
    sweepDue_ = false;
    invokes_.clear();
    due_.clear();
}

} // namespace engine
