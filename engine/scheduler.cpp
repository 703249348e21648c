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

std::uint32_t Scheduler::pending(const Component& owner) { return owner.scheduledCount(Component::EngineKey{}); }
std::uint32_t& Scheduler::pending(Component& owner) { return owner.scheduledCount(Component::EngineKey{}); }

RoutineHandle Scheduler::start(Engine& engine, Component& owner, Routine::Handle routine) {
    routine.promise().clock = &engine.time();
    // The state and its count share one block of the pool.
    auto state = std::allocate_shared<RoutineState>(detail::BlockAllocator<RoutineState>{});
    state->owner = &owner;
    state->index = static_cast<std::uint32_t>(states_.size());
    states_.push_back(state);
    wakes_.emplace_back();
    slots_.push_back(Slot{routine});
    ++pending(owner);
    resume(states_.size() - 1);
    return RoutineHandle(state);
}

void Scheduler::resume(std::size_t index) {
    // The lists may grow while the routine runs (it may start others), so
    // entries are found by index again afterwards.
    const Routine::Handle h = slots_[index].handle;
    if (!h) return; // finished (stopped earlier in this step)
    slots_[index].running = true;
    h.resume();
    Slot& slot = slots_[index];
    slot.running = false;
    if (h.done()) {
        ended(index);
    } else if (slot.stoppedRunning) {
        finish(index);
    } else {
        setWait(index, h.promise().wait);
    }
}

// A routine that returned or failed; kept apart from resume(), which runs for
// every wait.
void Scheduler::ended(std::size_t index) {
    RoutineState& s = *states_[index];
    if (!s.finished()) {
        s.done = true;
        --pending(*s.owner);
    }
    if (auto err = slots_[index].handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            log_.error(std::string("Routine on '") + s.owner->gameObject().name() + "' failed: " + e.what());
        } catch (...) {
            log_.error("Routine on '" + s.owner->gameObject().name() + "' failed");
        }
    }
    finish(index);
}

void Scheduler::setWait(std::size_t index, const RoutineWait& wait) {
    using K = RoutineWait::Kind;
    Slot& slot = slots_[index];
    endOfFrameWaits_ += (wait.kind == K::EndOfFrame);
    endOfFrameWaits_ -= (slot.kind == K::EndOfFrame);
    slot.kind = wait.kind;
    const bool inFrameStep = wait.kind != K::EndOfFrame && wait.kind != K::None;
    const std::uint64_t clock = wait.kind == K::SecondsRealtime;
    wakes_[index] = Wake{wait.until, inFrameStep ? (wait.frame << 1) | clock : kNever};
}

// Destroys a routine that has ended or been stopped; the sweep drops it.
void Scheduler::finish(std::size_t index) {
    Slot& slot = slots_[index];
    endOfFrameWaits_ -= (slot.kind == RoutineWait::Kind::EndOfFrame);
    slot.handle.destroy();
    slot = Slot{};
    wakes_[index] = Wake{};
    sweepDue_ = true;
}

void Scheduler::stop(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s || s->finished()) return;
    // Only this scheduler's routines are ever unfinished while it runs.
    if (s->index >= states_.size() || states_[s->index] != s) return;
    s->stopped = true;
    --pending(*s->owner);
    Slot& slot = slots_[s->index];
    // A routine that stops itself is destroyed when it next suspends.
    if (slot.running) {
        slot.stoppedRunning = true;
        wakes_[s->index] = Wake{};
        sweepDue_ = true;
    } else {
        finish(s->index);
    }
}

void Scheduler::stopAll(const Component& owner) {
    if (pending(owner) == 0) return;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // Stopping one may stop others (or start more); read by index.
        const std::shared_ptr<RoutineState>& s = states_[i];
        if (s->owner == &owner && !s->finished()) stop(RoutineHandle(s));
    }
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->finished(); }));
}

namespace {

constexpr std::size_t kFetchAhead = 4;

void fetchFrame(Routine::Handle h) {
#if defined(__GNUC__) || defined(__clang__)
    if (!h) return;
    const char* frame = static_cast<const char*>(h.address());
    __builtin_prefetch(frame);
    __builtin_prefetch(frame + 64);
#else
    (void)h;
#endif
}

} // namespace

void Scheduler::resumeRoutines(bool endOfFrame) {
    using K = RoutineWait::Kind;
    // Routines started by those resumed here lie past `n` and wait for the
    // next step.
    const std::size_t n = wakes_.size();
    // First the routines that are due, in order, told without a branch per
    // routine (which of them are due follows no pattern a branch could
    // learn). A routine's wait changes only when that routine runs, so
    // telling them all before running any is what telling each at its turn
    // would tell; a predicate is the exception and is asked at its turn, and
    // one stopped meanwhile is passed over.
    dueRoutines_.resize(n);
    std::size_t count = 0;
    if (endOfFrame) {
        // The frame count never goes back, so a routine waiting for the end
        // of a frame is due at every end-of-frame step from that of the frame
        // it waited in. Most frames have none.
        if (endOfFrameWaits_ != 0) {
            for (std::size_t i = 0; i < n; ++i) {
                dueRoutines_[count] = static_cast<std::uint32_t>(i);
                count += slots_[i].kind == K::EndOfFrame;
            }
        }
    } else {
        const std::uint64_t frame = time_.frameCount() << 1;
        const double clocks[2] = {time_.timePrecise(), time_.unscaledTimePrecise()};
        const Wake* wakes = wakes_.data();
        std::uint32_t* due = dueRoutines_.data();
        for (std::size_t i = 0; i < n; ++i) {
            const Wake w = wakes[i];
            due[count] = static_cast<std::uint32_t>(i);
            count += (frame > w.after) & (clocks[w.after & 1] >= w.until);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        // The frames of routines a few turns ahead are fetched while this one
        // runs: each is a cache miss otherwise, and all of it waiting.
        if (k + kFetchAhead < count) fetchFrame(slots_[dueRoutines_[k + kFetchAhead]].handle);
        const std::size_t i = dueRoutines_[k];
        const Slot& slot = slots_[i];
        if (slot.kind == K::Until) {
            if (!slot.handle) continue;
            const std::function<bool()>* predicate = slot.handle.promise().wait.predicate;
            if (predicate && *predicate) {
                // The predicate lives in the routine's frame: a routine it
                // stops is destroyed once it has answered.
                slots_[i].running = true;
                const bool holds = (*predicate)();
                slots_[i].running = false;
                if (slots_[i].stoppedRunning) {
                    finish(i);
                    continue;
                }
                if (!holds) continue;
            }
        }
        resume(i);
    }
    if (sweepDue_) sweep();
}

void Scheduler::sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].handle) continue;
        if (kept != i) {
            states_[kept] = std::move(states_[i]);
            states_[kept]->index = static_cast<std::uint32_t>(kept);
            wakes_[kept] = wakes_[i];
            slots_[kept] = slots_[i];
        }
        ++kept;
    }
    states_.resize(kept);
    wakes_.resize(kept);
    slots_.resize(kept);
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
    ++pending(owner);
}

void Scheduler::cancel(const Component& owner, const std::string* name) {
    if (pending(owner) == 0) return;
    for (auto& inv : invokes_)
        if (!inv->cancelled && inv->owner == &owner && (!name || inv->name == *name)) {
            inv->cancelled = true;
            --pending(*inv->owner);
        }
}

bool Scheduler::isInvoking(const Component& owner, const std::string& name) const {
    if (pending(owner) == 0) return false;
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
        if (!inv.ownerLife->alive()) continue;
        --pending(*inv.owner);
        if (ownerLeaving(*inv.owner)) continue;
        if (inv.fn) inv.fn();
    }
    due_.clear();
    std::erase_if(invokes_, [](const auto& inv) { return inv->cancelled || !inv->ownerLife->alive(); });
}

void Scheduler::clear() {
    states_.clear();
    wakes_.clear();
    slots_.clear();
    endOfFrameWaits_ = 0;
    sweepDue_ = false;
    invokes_.clear();
    due_.clear();
}

} // namespace engine
