#pragma once
// Tweens: each drives one property of a target (up to three floats) from the
// value it has when the tween starts to an end value, over a duration of
// scaled game time, along an ease. The tweens of an engine live by value in
// one TweenPool (owned by the TweenSystem) and are reached through
// TweenHandle, which reads as inactive once the tween is gone; a handle never
// dangles.
//
// Contracts:
// - The start value is read when the tween starts running, that is when its
//   delay has passed, not when it was created.
// - At the end the end value is written exactly, then the complete callback
//   runs (once).
// - A tween whose target has been destroyed (or is being destroyed at the end
//   of this frame) ends silently: no further writes, no callback.
// - Killing without completing leaves the property at the last value written.
// - Tweens on the same target and property do not replace each other; each
//   writes every frame and the one updated last (started last) wins.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/inline_callback.h"
#include "engine/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class Log;
class SceneObject;
class Text;
class TweenPool;

// Room enough for a lambda holding a few handles and values, so that setting
// the usual complete callback allocates nothing.
using TweenCallback = InlineCallback<48>;

// What a tween writes. The transform properties and a text's opacity are read
// and written directly; Custom goes through the accessors given at its start.
enum class TweenProperty : std::uint8_t {
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    LocalRotation, // Euler degrees, each angle the short way round to its end
    TextAlpha,
    Custom,
};

// Reads and writes the one float of a Custom tween; called only while the
// tween's target is alive.
struct TweenAccessors {
    std::function<float()> get;
    std::function<void(float)> set;
};

// Checked, copyable reference to a tween with fluent setters. Every call on a
// handle whose tween has ended (or on an empty handle) does nothing, so a
// handle may be kept and used at any time.
class TweenHandle {
public:
    TweenHandle() = default;

    // Each setter comes twice: on a handle kept in a variable it returns a
    // copy; on the temporary of a chain (`tweenLocalMoveX(...).setDelay(...)`)
    // it hands the handle itself on, which spares counting a reference.
    TweenHandle setEase(Ease ease) const&; // throws std::invalid_argument for a bad value
    TweenHandle setEase(Ease ease) &&;
    // Seconds of scaled time before the tween starts; ignored once it started.
    // Throws std::invalid_argument for a negative or non-finite value.
    TweenHandle setDelay(float seconds) const&;
    TweenHandle setDelay(float seconds) &&;
    // Runs after the end value has been written; it may start or kill tweens.
    TweenHandle onComplete(TweenCallback fn) const&;
    TweenHandle onComplete(TweenCallback fn) &&;
    // The same for a callable not yet a TweenCallback: stored where the
    // tween keeps it, without the move of a temporary callback.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> &&
             std::is_invocable_r_v<void, std::remove_cvref_t<F>&>) TweenHandle onComplete(F&& fn)
    const& {
        if (TweenCallback* stored = emptiedCallback()) stored->emplace(std::forward<F>(fn));
        return *this;
    }
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> &&
             std::is_invocable_r_v<void, std::remove_cvref_t<F>&>) TweenHandle onComplete(F&& fn) && {
        if (TweenCallback* stored = emptiedCallback()) stored->emplace(std::forward<F>(fn));
        return std::move(*this);
    }
    // Rounds every written value (the end value included) to whole units.
    TweenHandle setSnapping(bool snap = true) const&;
    TweenHandle setSnapping(bool snap = true) &&;

    // Neither completed nor killed, and the target is still alive.
    bool isActive() const;
    // Ends the tween; with `complete` the end value is written and the
    // callback runs, as if it had reached its end (unless the target is gone).
    void kill(bool complete = false) const;

private:
    friend class TweenPool;
    TweenHandle(std::weak_ptr<TweenPool> pool, TweenPool* raw, std::uint32_t index, std::uint32_t generation)
        : pool_(std::move(pool)), raw_(raw), index_(index), generation_(generation) {}

    void applyEase(Ease ease) const;
    void applyDelay(float seconds) const;
    void applyOnComplete(TweenCallback&& fn) const;
    // The complete callback of the tween while it may take one, emptied
    // (what it held destroyed), or null.
    TweenCallback* emptiedCallback() const;
    void applySnapping(bool snap) const;

    // raw_ is the pool while pool_ has not expired: the engine and its
    // tweens belong to one thread, so the pool cannot go between the check
    // and the use, as long as no code of the engine's runs in between.
    std::weak_ptr<TweenPool> pool_;
    TweenPool* raw_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// The tweens of one engine, by value in one array. A slot is reused once its
// tween has ended and been swept, so a steady stream of tweens that start and
// end allocates nothing once the array has grown to the most alive at once.
//
// Tweens step in the order they were started. Tweens started during a step
// (by a complete callback) take their first step in the next one. Ended
// tweens are swept only outside every loop over the tweens, since callbacks
// can nest kills inside such a loop.
class TweenPool : public std::enable_shared_from_this<TweenPool> {
public:
    using Values = std::array<float, 3>;

    explicit TweenPool(Log& log) : log_(log) {}
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // The transform properties of `target`. Throws std::invalid_argument for a
    // negative or non-finite duration, or for a property that is not one of
    // the transform's.
    TweenHandle start(SceneObject& target, TweenProperty property, Values to, float duration);
    // The opacity of a text.
    TweenHandle startTextAlpha(Text& target, float to, float duration);
    // Any float owned by `target`; throws std::invalid_argument without both
    // accessors.
    TweenHandle startCustom(const Object& target, TweenAccessors accessors, float to, float duration);

    // Advances every tween by `dt` seconds of scaled time. A tween whose
    // accessor or callback throws is stopped and the error logged.
    // `destroyRequests` is the engine's count of destructions asked: while it
    // stays put, no target of a tween that stepped can have gone.
    void step(float dt, const std::uint64_t& destroyRequests);
    // Ends every active tween whose target is exactly `target`; returns how
    // many there were.
    int kill(const Object& target, bool complete);
    void killAll(bool complete);
    // Tweens neither ended nor left without a target.
    std::size_t activeCount() const;
    // Slots in the array, used or free.
    std::size_t capacity() const { return slots_.size(); }

private:
    friend class TweenHandle;

    static constexpr std::uint64_t kNotSeen = ~std::uint64_t{0};
    static constexpr std::uint32_t kNoEpoch = ~std::uint32_t{0};

    // Waiting for its delay to pass, running, or ended. A running tween of
    // a transform with the default ease and without snapping is Plain: the
    // step writes it in its own loop.
    enum class Phase : std::uint8_t { Waiting, Running, Plain, Ended };

    // What a step reads and writes, one cache line a tween; the rest of a
    // tween is in its Extra.
    struct alignas(64) Slot {
        SceneObject* object = nullptr; // set when the target is a scene object
        double elapsed = 0;            // since creation, delay included
        // Seconds, held in double (exactly the floats they were set from) so
        // that a step compares and divides without converting them.
        double delay = 0;
        double duration = 0;
        Values from{};
        // The end values less the start values, once the tween started:
        // the blend's difference, the same float each step.
        Values span{};
        // The pool's epoch (see epochOf) when the target was last seen
        // alive; while the epoch stays there, it still is. Set only while
        // the tween is Plain, so that a step tells the common case from one
        // comparison.
        std::uint32_t seenAliveIn = kNoEpoch;
        std::uint8_t ease = static_cast<std::uint8_t>(kDefaultEase); // always a valid Ease
        TweenProperty property = TweenProperty::Custom;
        Phase phase = Phase::Ended;
        bool snapping = false;

        bool started() const { return phase != Phase::Waiting; }
        bool ended() const { return phase == Phase::Ended; }
    };
    static_assert(sizeof(Slot) == 64);
    // Read at the start, the end, when the target may have gone and by
    // handles.
    struct Extra {
        std::uint32_t generation = 0;      // bumped when the slot is freed
        Values to{};                       // the end values
        detail::LifeBlock* life = nullptr; // lifeHold's; null while the slot is free
        Component* component = nullptr;    // set when the target is a component
        // The engine's count of destructions asked when the target of a
        // running tween that is not Plain was last seen alive; while the
        // count stays there, it still is.
        std::uint64_t seenAliveAt = kNotSeen;
        // Kept when the slot is freed (it keeps no object alive), so that the
        // next tween on the same target copies nothing.
        std::shared_ptr<detail::LifeBlock> lifeHold;
        std::unique_ptr<TweenAccessors> accessors; // Custom only
        TweenCallback onComplete;
    };
    static_assert(sizeof(Extra) <= 128); // so that finding one by its index stays cheap
    // Marks a loop over the tweens, or a call that may run a callback.
    struct Busy {
        int& depth;
        explicit Busy(int& d) : depth(d) { ++depth; }
        ~Busy() { --depth; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    // Moves the epoch on if the engine's count of destructions asked moved
    // since the last look; the epoch stays while the count does. A Plain
    // tween is checked in every step and a step looks fewer than 2^32
    // times, so an epoch never comes round again between two checks of one
    // stamp.
    std::uint32_t epochOf(std::uint64_t destroyRequests) {
        if (destroyRequests != destroysSeen_) {
            destroysSeen_ = destroyRequests;
            if (++epoch_ == kNoEpoch) epoch_ = 0;
        }
        return epoch_;
    }
    std::uint32_t claim(const Object& target, float duration);
    Extra& extra(std::uint32_t index) { return extras_[index / kExtrasPerChunk][index % kExtrasPerChunk]; }
    const Extra& extra(std::uint32_t index) const { return extras_[index / kExtrasPerChunk][index % kExtrasPerChunk]; }
    TweenHandle handleOf(std::uint32_t index) { return {weak_from_this(), this, index, extra(index).generation}; }
    // The slot a handle names while its tween has not been swept, or null.
    Slot* slotOf(const TweenHandle& handle);
    // The same while the handle's pool lives and its tween has not ended.
    static Slot* pendingSlotOf(const TweenHandle& handle);

    bool targetGone(std::uint32_t index) const;
    bool isActive(std::uint32_t index) const { return !slots_[index].ended() && !targetGone(index); }
    static void notePlain(Slot& s);
    // The functions below take the slot's index, not the slot: an accessor or
    // callback can start tweens, and the array may move while it runs.
    // A step of any tween but a Plain one whose target is known alive
    // (asking its target, waiting out its delay, starting it).
    void advance(std::uint32_t index, double dt, std::uint64_t destroyRequests);
    void moveOn(std::uint32_t index); // to its position after the step, or to its end
    void begin(std::uint32_t index);
    // Writes lane(0), or lane(0) .. lane(2), to the tween's property: the
    // lanes it does not have are not asked.
    template <class Lane>
    void put(std::uint32_t index, const Lane& lane);
    void writeEnd(std::uint32_t index);                // the end values
    void writeEased(std::uint32_t index, float k);     // the values k of the way from start to end
    void writeOther(std::uint32_t index, float value); // a text's or a custom tween's
    void finish(std::uint32_t index);
    // `finish` with an accessor's or a callback's error caught and logged.
    void finishGuarded(std::uint32_t index);
    // For the step's loop: the end of the Plain tween at order_[place], or
    // the step of the other one there; both return the epoch after it.
    std::uint32_t finishAt(std::size_t place);
    std::uint32_t advanceAt(std::size_t place, double dt);
    void failed(std::uint32_t index, const char* what);
    // Runs work(), stopping the tween at `index` and logging if it throws.
    template <class Work>
    void guarded(std::uint32_t index, Work&& work);
    void kill(std::uint32_t index, bool complete);
    void end(Slot& s) {
        s.phase = Phase::Ended;
        s.seenAliveIn = kNoEpoch;
        sweepDue_ = true;
    }
    // Frees the slots of ended tweens and of tweens whose target is gone; the
    // targets of the first `targetsCheckedUpTo` tweens in order are known to
    // be alive unless their tween ended.
    void sweep(std::size_t targetsCheckedUpTo = 0);

    Log& log_;
    std::vector<Slot> slots_;
    // One Extra a slot, in chunks that never move, so that a complete
    // callback runs where it is stored while the tweens it starts grow the
    // pool.
    static constexpr std::uint32_t kExtrasPerChunk = 64;
    std::vector<std::unique_ptr<Extra[]>> extras_;
    std::vector<std::uint32_t> order_; // slots of the tweens not yet swept, in start order
    // Slots to reuse, taken from the back: of those freed by one sweep the
    // first freed first, so that tweens restarted in their order take the
    // slots of the ones before them, on the same targets.
    std::vector<std::uint32_t> free_;
    int busy_ = 0;
    // The engine's count of destructions asked as last looked at, and how
    // often it was seen to have moved (never kNoEpoch).
    std::uint64_t destroysSeen_ = 0;
    std::uint32_t epoch_ = 0;
    const std::uint64_t* stepDestroys_ = nullptr; // step's destroyRequests while it runs
    bool sweepDue_ = false;                       // some tween ended since the last sweep
};

} // namespace engine
