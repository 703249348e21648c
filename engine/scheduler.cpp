#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    const std::size_t index = handles_.size();
    if (index % kLanes == 0) {
        const WakeBlock* before = wakes_.data();
        wakes_.emplace_back();
        if (wakes_.data() != before) pointWakes(0, index);
    }
    auto& p = routine.promise();
    p.wake = wakeOf(index);
    p.clock = &engine.time();
    p.endOfFrameWaits = &endOfFrameWaits_;
    // The state and its count share one block of the pool.
    auto state = std::allocate_shared<RoutineState>(detail::BlockAllocator<RoutineState>{});
    state->owner = &owner;
    state->index = static_cast<std::uint32_t>(index);
    states_.push_back(state);
    handles_.push_back(routine);
    ++pending(owner);
    resume(index);
    return RoutineHandle(state);
}

void Scheduler::pointWakes(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (handles_[i] != finished_) handles_[i].promise().wake = wakeOf(i);
}

namespace {
// Clang 14 cannot emit the function-type check of -fsanitize=function for a
// coroutine in a build with coverage instrumentation (the fuzz build): it
// stops with "Cannot represent a difference across sections". The mark is
// never resumed, so no call the check would guard ever happens.
#if defined(__clang__)
#define ENGINE_NO_FUNCTION_CHECK [[clang::no_sanitize("function")]]
#else
#define ENGINE_NO_FUNCTION_CHECK
#endif
ENGINE_NO_FUNCTION_CHECK Routine finishedRoutine() { co_return; }
#undef ENGINE_NO_FUNCTION_CHECK
} // namespace

Routine::Handle Scheduler::finishedMark() {
    // One for all schedulers, made on first use and kept for good.
    static const Routine::Handle mark = [] {
        const Routine::Handle h = finishedRoutine().release();
        h.promise().check = detail::WaitCheck::Finished;
        return h;
    }();
    return mark;
}

void Scheduler::resume(std::size_t index) { resume(handles_[index], index); }

// Not const: the browser build's library declares resume() non-const.
inline void Scheduler::resume(Routine::Handle h, std::size_t index) {
    h.promise().state = detail::kRunning;
    h.resume();
    if (h.promise().state != 0) afterRun(index);
}

void Scheduler::afterRun(std::size_t index) {
    // The lists may have grown while the routine ran (it may start others),
    // so the routine is found by index again.
    const Routine::Handle h = handles_[index];
    auto& p = h.promise();
    if (h.done()) {
        ended(index);
    } else if (p.state & detail::kStoppedRunning) {
        finish(index);
    } else {
        // Suspended on an awaitable that is not one of the waits: its wake
        // stays what it was.
        p.state = 0;
    }
}

// A routine that returned or failed.
void Scheduler::ended(std::size_t index) {
    RoutineState& s = *states_[index];
    if (!s.finished()) {
        s.done = true;
        --pending(*s.owner);
    }
    if (auto err = handles_[index].promise().error) {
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

bool Scheduler::holdsAtTurn(std::size_t index) {
    using detail::WaitCheck;
    auto& p = handles_[index].promise();
    if (p.check == WaitCheck::Finished) return false; // stopped earlier in this step
    if (p.check == WaitCheck::Realtime) {
        if (!(time_.unscaledTimePrecise() >= p.realtimeUntil)) return false;
    } else if (p.predicate && *p.predicate) {
        // The predicate lives in the routine's frame: a routine it stops is
        // destroyed once it has answered.
        p.state = detail::kRunning;
        const bool holds = (*p.predicate)();
        if (p.state & detail::kStoppedRunning) {
            finish(index);
            return false;
        }
        p.state = 0;
        if (!holds) return false;
    }
    p.check = WaitCheck::None;
    return true;
}

// Destroys a routine that has ended or been stopped; the sweep drops it.
void Scheduler::finish(std::size_t index) {
    handles_[index].destroy();
    handles_[index] = finished_;
    clearWake(wakeOf(index));
    sweepDue_ = true;
}

void Scheduler::stop(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s || s->finished()) return;
    // Only this scheduler's routines are ever unfinished while it runs.
    if (s->index >= states_.size() || states_[s->index] != s) return;
    s->stopped = true;
    --pending(*s->owner);
    auto& p = handles_[s->index].promise();
    // A routine that stops itself is destroyed when it next suspends.
    if (p.state & detail::kRunning) {
        p.state |= detail::kStoppedRunning;
        clearWake(p.wake);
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
    const char* frame = static_cast<const char*>(h.address());
    __builtin_prefetch(frame);
    __builtin_prefetch(frame + 64);
#else
    (void)h;
#endif
}

#if defined(__SSE2__)
// For each mask of due lanes in a block, those lanes in order, and how many:
// one line of the table, found by one index.
struct DueLanes {
    struct alignas(32) Entry {
        std::uint32_t lanes[4] = {};
        std::size_t count = 0;
    };
    Entry masks[16];
    constexpr DueLanes() {
        for (std::uint32_t m = 0; m < 16; ++m)
            for (std::uint32_t lane = 0; lane < 4; ++lane)
                if (m & (1u << lane)) masks[m].lanes[masks[m].count++] = lane;
    }
};
constexpr DueLanes kDueLanes;
#endif

} // namespace

std::size_t Scheduler::dueInFrame(std::size_t n) {
    // Due: waited in an earlier frame, and game time has reached the wake's.
    const double now = time_.timePrecise();
    const double lastFrame = static_cast<double>(static_cast<std::int64_t>(time_.frameCount())) - 1;
    const std::size_t blocks = (n + kLanes - 1) / kLanes;
    const WakeBlock* wakes = wakes_.data();
    std::uint32_t* due = dueRoutines_.data();
    std::size_t count = 0;
#if defined(__SSE2__)
    // Lanes past `n` hold no wake, so are never due. Each block writes its
    // four lanes' indices at `count` and counts those that are due.
    const __m128d clock = _mm_set1_pd(now);
    const __m128d frame = _mm_set1_pd(lastFrame);
    __m128i base = _mm_setzero_si128();
    const __m128i step = _mm_set1_epi32(static_cast<int>(kLanes));
    for (const WakeBlock* w = wakes; w != wakes + blocks; ++w) {
        const double* l = w->lanes;
        const __m128d d01 = _mm_and_pd(_mm_cmple_pd(_mm_load_pd(l), clock), _mm_cmple_pd(_mm_load_pd(l + 4), frame));
        const __m128d d23 = _mm_and_pd(_mm_cmple_pd(_mm_load_pd(l + 2), clock),
                                       _mm_cmple_pd(_mm_load_pd(l + 6), frame));
        const auto m = static_cast<unsigned>(_mm_movemask_pd(d01) | (_mm_movemask_pd(d23) << 2));
        const DueLanes::Entry& e = kDueLanes.masks[m];
        const __m128i lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(e.lanes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(due + count), _mm_add_epi32(lanes, base));
        count += e.count;
        base = _mm_add_epi32(base, step);
    }
#else
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            due[count] = static_cast<std::uint32_t>(b * kLanes + lane);
            count += (wakes[b].lanes[lane] <= now) & (wakes[b].lanes[kLanes + lane] <= lastFrame);
        }
#endif
    return count;
}

std::size_t Scheduler::dueAtEndOfFrame(std::size_t n) {
    // The frame count never goes back, so a routine waiting for the end of a
    // frame is due at every end-of-frame step from that of the frame it
    // waited in.
    std::uint32_t* due = dueRoutines_.data();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double* wake = wakeOf(i);
        due[count] = static_cast<std::uint32_t>(i);
        count += (wake[0] == detail::kNoTime) & (wake[kLanes] == detail::kNever);
    }
    return count;
}

void Scheduler::resumeRoutines(bool endOfFrame) {
    // Routines started by those resumed here lie past `n` and wait for the
    // next step.
    const std::size_t n = handles_.size();
    if (n == 0) return; // and none to sweep
    // First the routines that are due, in order, told without a branch per
    // routine (which of them are due follows no pattern a branch could
    // learn). A routine's wait changes only when that routine runs, so
    // telling them all before running any is what telling each at its turn
    // would tell; the waits asked at their turn are the exception, and one
    // stopped meanwhile is passed over.
    dueRoutines_.resize(n + kLanes + kFetchAhead);
    std::size_t count = 0;
    if (!endOfFrame) {
        count = dueInFrame(n);
    } else if (endOfFrameWaits_) {
        // Most frames have none. Those resumed here that wait for the end of
        // a frame again note it anew.
        endOfFrameWaits_ = false;
        count = dueAtEndOfFrame(n);
    }
    if (count == 0) {
        if (sweepDue_) sweep();
        return;
    }
    // Past the last, the first routine: the fetches ahead need no bound.
    std::fill_n(dueRoutines_.begin() + static_cast<std::ptrdiff_t>(count), kFetchAhead, 0u);
    const std::uint32_t* due = dueRoutines_.data();
    for (std::size_t k = 0; k < count; ++k) {
        // The lists may grow while a routine runs, so are read anew.
        const Routine::Handle* handles = handles_.data();
        // The frames of routines a few turns ahead are fetched while this one
        // runs: each is a cache miss otherwise, and all of it waiting.
        fetchFrame(handles[due[k + kFetchAhead]]);
        const std::size_t i = due[k];
        Routine::Handle h = handles[i];
        auto& p = h.promise();
        // This also passes over one that finished earlier in this step.
        if (p.check != detail::WaitCheck::None && !holdsAtTurn(i)) continue;
        resume(h, i);
    }
    if (sweepDue_) sweep();
}

void Scheduler::sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        if (handles_[i] == finished_) continue;
        if (kept != i) {
            states_[kept] = std::move(states_[i]);
            states_[kept]->index = static_cast<std::uint32_t>(kept);
            handles_[kept] = handles_[i];
            const double* from = wakeOf(i);
            double* to = wakeOf(kept);
            to[0] = from[0];
            to[kLanes] = from[kLanes];
            handles_[kept].promise().wake = to;
        }
        ++kept;
    }
    states_.resize(kept);
    handles_.resize(kept);
    wakes_.resize((kept + kLanes - 1) / kLanes);
    // The lanes past the last routine hold no wake.
    for (std::size_t i = kept; i < wakes_.size() * kLanes; ++i) clearWake(wakeOf(i));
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
    handles_.clear();
    endOfFrameWaits_ = false;
    sweepDue_ = false;
    invokes_.clear();
    due_.clear();
}

} // namespace engine
