#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Frame intervals are floats summed in double; a tween that is due within this
// much of its end is treated as at its end, so that sixty 1/60 s frames finish
// a one-second tween instead of leaving it for a sixty-first.
constexpr double kTimeEpsilon = 1e-6;

[[noreturn, gnu::noinline]] void badSeconds(float seconds, const char* what) {
    throw std::invalid_argument(std::string("tween ") + what + " must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
}

// Finite and >= 0; NaN fails both comparisons.
inline void checkSeconds(float seconds, const char* what) {
    if (!(seconds >= 0 && seconds <= std::numeric_limits<float>::max())) badSeconds(seconds, what);
}

// The default ease for a time that cannot pass 1, as a plain step has (its
// position is short of its duration, so the time rounds at most to 1, where
// the curve's formula gives exactly 1): evaluateEase(kDefaultEase, t) to the
// bit, with one comparison fewer.
inline float plainEase(float t) {
    static_assert(kDefaultEase == Ease::OutQuad);
    if (!(t > 0)) return 0;
    const float u = 1 - t;
    return 1 - u * u;
}

inline bool isTransform(TweenProperty property) { return property < TweenProperty::TextAlpha; }

using Values = TweenPool::Values;

Values values(Vec3 v) { return {v.x, v.y, v.z}; }

// The start angle nearest the end angle, within half a turn of it, so that
// every axis of a rotation takes the short way round (a card at 345 degrees
// turning to 0 moves 15 degrees, not 345).
float nearTarget(float from, float to) {
    float d = std::fmod(from - to, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return to + d;
}

} // namespace

// ---- starting --------------------------------------------------------------

std::uint32_t TweenPool::claim(const Object& target, float duration) {
    checkSeconds(duration, "duration");
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        if (extras_.size() * kExtrasPerChunk <= index) extras_.push_back(std::make_unique<Extra[]>(kExtrasPerChunk));
        slots_.emplace_back();
    }
    order_.push_back(index);
    Extra& x = extra(index);
    // A slot freed by a tween on the same target still holds its life.
    if (x.lifeHold != target.lifeBlock()) x.lifeHold = target.lifeBlock();
    x.life = x.lifeHold.get();
    x.component = nullptr;
    x.seenAliveAt = kNotSeen;
    Slot& s = slots_[index];
    s.object = nullptr;
    s.ease = static_cast<std::uint8_t>(kDefaultEase);
    s.snapping = false;
    s.phase = Phase::Waiting;
    s.duration = duration;
    s.delay = 0;
    s.elapsed = 0;
    s.seenAliveIn = kNoEpoch;
    s.from = {};
    s.span = {};
    return index;
}

TweenHandle TweenPool::start(SceneObject& target, TweenProperty property, Values to, float duration) {
    bool single = false;
    switch (property) {
    case TweenProperty::LocalPositionX:
    case TweenProperty::LocalPositionY: single = true; break;
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalScale:
    case TweenProperty::LocalRotation: break;
    case TweenProperty::TextAlpha:
    case TweenProperty::Custom: throw std::invalid_argument("not a property of a scene object's transform");
    }
    const std::uint32_t index = claim(target, duration);
    Slot& s = slots_[index];
    s.object = &target;
    s.property = property;
    extra(index).to = single ? Values{to[0], 0, 0} : to;
    return handleOf(index);
}

TweenHandle TweenPool::startTextAlpha(Text& target, float to, float duration) {
    const std::uint32_t index = claim(target, duration);
    extra(index).component = &target;
    slots_[index].property = TweenProperty::TextAlpha;
    extra(index).to = {to, 0, 0};
    return handleOf(index);
}

TweenHandle TweenPool::startCustom(const Object& target, TweenAccessors accessors, float to, float duration) {
    if (!accessors.get || !accessors.set) throw std::invalid_argument("a custom tween needs a getter and a setter");
    checkSeconds(duration, "duration");
    auto owned = std::make_unique<TweenAccessors>(std::move(accessors));
    const std::uint32_t index = claim(target, duration);
    Slot& s = slots_[index];
    Extra& x = extra(index);
    // Targets that can be pending destruction count as gone from then on.
    // SceneObject is final: comparing the exact type spares a search of the
    // type's bases.
    if (typeid(target) == typeid(SceneObject))
        s.object = const_cast<SceneObject*>(static_cast<const SceneObject*>(&target));
    else if (auto* c = dynamic_cast<const Component*>(&target)) x.component = const_cast<Component*>(c);
    s.property = TweenProperty::Custom;
    x.to = {to, 0, 0};
    x.accessors = std::move(owned);
    return handleOf(index);
}

// ---- stepping --------------------------------------------------------------

bool TweenPool::targetGone(std::uint32_t index) const {
    const Extra& x = extra(index);
    if (!x.life || !x.life->alive()) return true;
    const SceneObject* object = slots_[index].object;
    if (object && object->isDestroyed()) return true;
    if (x.component && x.component->isDestroyed()) return true;
    return false;
}

void TweenPool::notePlain(Slot& s) {
    if (s.phase != Phase::Running && s.phase != Phase::Plain) return;
    const bool plain = isTransform(s.property) && !s.snapping && s.ease == static_cast<std::uint8_t>(kDefaultEase);
    const Phase next = plain ? Phase::Plain : Phase::Running;
    if (next == s.phase) return;
    // Only a plain tween's life is told from the slot; the next step asks
    // afresh.
    s.phase = next;
    s.seenAliveIn = kNoEpoch;
}

[[gnu::always_inline]] inline void TweenPool::begin(std::uint32_t index) {
    Slot& s = slots_[index];
    // Running before the start value is read: a custom getter may end it.
    s.phase = Phase::Running;
    notePlain(s);
    const Values& to = extra(index).to;
    Values from{};
    switch (s.property) {
    case TweenProperty::LocalPosition: from = values(s.object->localPosition()); break;
    case TweenProperty::LocalPositionX: from[0] = s.object->localPosition().x; break;
    case TweenProperty::LocalPositionY: from[0] = s.object->localPosition().y; break;
    case TweenProperty::LocalScale: from = values(s.object->localScale()); break;
    case TweenProperty::LocalRotation: {
        const Vec3 e = s.object->localEulerAngles();
        from = {nearTarget(e.x, to[0]), nearTarget(e.y, to[1]), nearTarget(e.z, to[2])};
        break;
    }
    case TweenProperty::TextAlpha: from[0] = static_cast<Text*>(extra(index).component)->alpha(); break;
    case TweenProperty::Custom: {
        // The getter may start tweens (and move the array): read, then store.
        TweenAccessors* a = extra(index).accessors.get();
        from[0] = a->get();
        break;
    }
    }
    Slot& t = slots_[index];
    t.from = from;
    t.span = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
}

template <class Lane>
inline void TweenPool::put(std::uint32_t index, const Lane& lane) {
    const Slot& s = slots_[index];
    switch (s.property) {
    case TweenProperty::LocalPosition: s.object->setLocalPosition({lane(0), lane(1), lane(2)}); return;
    case TweenProperty::LocalPositionX: {
        Vec3 p = s.object->localPosition();
        p.x = lane(0);
        s.object->setLocalPosition(p);
        return;
    }
    case TweenProperty::LocalPositionY: {
        Vec3 p = s.object->localPosition();
        p.y = lane(0);
        s.object->setLocalPosition(p);
        return;
    }
    case TweenProperty::LocalScale: s.object->setLocalScale({lane(0), lane(1), lane(2)}); return;
    case TweenProperty::LocalRotation: s.object->setLocalEulerAngles({lane(0), lane(1), lane(2)}); return;
    case TweenProperty::TextAlpha:
    case TweenProperty::Custom: writeOther(index, lane(0)); return;
    }
}

void TweenPool::writeEnd(std::uint32_t index) {
    // A copy: a custom setter may start tweens and move the array.
    const Values to = extra(index).to;
    const bool snapping = slots_[index].snapping;
    put(index, [&to, snapping](int i) { return snapping ? std::round(to[i]) : to[i]; });
}

inline void TweenPool::writeEased(std::uint32_t index, float k) {
    const Slot& s = slots_[index];
    put(index, [&s, k](int i) {
        const float v = s.from[i] + s.span[i] * k;
        return s.snapping ? std::round(v) : v;
    });
}

void TweenPool::writeOther(std::uint32_t index, float value) {
    const Slot& s = slots_[index];
    const Extra& x = extra(index);
    if (s.property == TweenProperty::TextAlpha) static_cast<Text*>(x.component)->setAlpha(value);
    else x.accessors->set(value);
}

namespace {

// A plain tween's write, k of the way from start to end: the blend of
// writeEased without the rounding, on the lanes the property has.
[[gnu::always_inline]] inline void writePlain(SceneObject& o, TweenProperty property, const Values& from,
                                              const Values& span, float k) {
    const auto lane = [&from, &span, k](int i) { return from[i] + span[i] * k; };
    if (property == TweenProperty::LocalPositionX) {
        Vec3 p = o.localPosition();
        p.x = lane(0);
        o.setLocalPosition(p);
    } else if (property == TweenProperty::LocalPositionY) {
        Vec3 p = o.localPosition();
        p.y = lane(0);
        o.setLocalPosition(p);
    } else if (property == TweenProperty::LocalPosition) {
        o.setLocalPosition({lane(0), lane(1), lane(2)});
    } else if (property == TweenProperty::LocalScale) {
        o.setLocalScale({lane(0), lane(1), lane(2)});
    } else {
        o.setLocalEulerAngles({lane(0), lane(1), lane(2)});
    }
}

} // namespace

// Inlined into advance: it is most of it.
[[gnu::always_inline]] inline void TweenPool::moveOn(std::uint32_t index) {
    const Slot& t = slots_[index];
    const double position = t.elapsed - t.delay;
    const double duration = t.duration;
    if (position + kTimeEpsilon >= duration) {
        finish(index);
        return;
    }
    const float at = static_cast<float>(position / duration);
    if (t.phase == Phase::Plain) {
        writePlain(*t.object, t.property, t.from, t.span, plainEase(at));
        return;
    }
    // Most tweens keep the default ease; naming it lets the compiler take the
    // curve without a table jump.
    writeEased(index, t.ease == static_cast<std::uint8_t>(kDefaultEase) ? evaluateEase(kDefaultEase, at)
                                                                        : evaluateEase(static_cast<Ease>(t.ease), at));
}

// Out of line: the step's loop keeps to plain tweens.
[[gnu::noinline]] void TweenPool::advance(std::uint32_t index, double dt, std::uint64_t destroyRequests) {
    Slot& s = slots_[index];
    Extra& x = extra(index);
    // Scene objects and components go only through the engine's destruction,
    // which counts every request: a target seen alive since the last one is
    // alive still. Any other target is asked each time.
    const bool running = s.phase == Phase::Running;
    if (!(running && x.seenAliveAt == destroyRequests) && targetGone(index)) {
        end(s);
        return;
    }
    s.elapsed += dt;
    if (!s.started()) {
        if (s.elapsed + kTimeEpsilon < s.delay) return;
        begin(index);
    }
    Slot& t = slots_[index];
    if (t.object || x.component) {
        if (t.phase == Phase::Plain) t.seenAliveIn = epochOf(destroyRequests);
        else if (t.phase == Phase::Running) x.seenAliveAt = destroyRequests;
    }
    moveOn(index);
}

void TweenPool::finish(std::uint32_t index) {
    // Ended before the callback runs, so that the callback sees an inactive
    // tween and a kill from inside it is a no-op.
    end(slots_[index]);
    writeEnd(index);
    // Called where it is: extras never move, and the slot stays this
    // tween's until a sweep, which waits for every call that may run a
    // callback. Dropped once it returned or threw, as it runs only once.
    Extra& x = extra(index);
    if (x.onComplete) {
        struct Drop {
            TweenCallback& callback;
            ~Drop() { callback = nullptr; }
        } drop{x.onComplete};
        x.onComplete();
    }
}

void TweenPool::failed(std::uint32_t index, const char* what) {
    kill(index, false);
    log_.error(what ? std::string("Tween failed and was stopped: ") + what
                    : std::string("Tween failed and was stopped"));
}

template <class Work>
void TweenPool::guarded(std::uint32_t index, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        failed(index, e.what());
    } catch (...) {
        failed(index, nullptr);
    }
}

[[gnu::noinline]] void TweenPool::finishGuarded(std::uint32_t index) {
    guarded(index, [this, index] { finish(index); });
}

[[gnu::noinline]] std::uint32_t TweenPool::finishAt(std::size_t place) {
    finishGuarded(order_[place]);
    return epochOf(*stepDestroys_);
}

[[gnu::noinline]] std::uint32_t TweenPool::advanceAt(std::size_t place, double dt) {
    const std::uint32_t index = order_[place];
    guarded(index, [this, index, dt] { advance(index, dt, *stepDestroys_); });
    return epochOf(*stepDestroys_);
}

void TweenPool::kill(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (s.ended()) return;
    if (!complete || targetGone(index)) {
        end(s);
        return;
    }
    if (!s.started()) begin(index);
    finish(index);
}

void TweenPool::step(float dt, const std::uint64_t& destroyRequests) {
    const std::uint64_t destroysBefore = destroyRequests;
    const double forward = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    // Tweens started during this loop (by callbacks) lie past `n`; ended
    // ones are skipped. Slots are freed only by a sweep outside every loop,
    // so each index stays its tween's meanwhile.
    const std::size_t n = order_.size();
    {
        Busy busy(busy_);
        // Read again after every call that may start or destroy anything;
        // a plain tween's write does neither. The calls find the tween by
        // its place in the order, so that the loop keeps what it needs in
        // registers.
        stepDestroys_ = &destroyRequests;
        const std::uint32_t* order = order_.data();
        Slot* slots = slots_.data();
        std::uint32_t epoch = epochOf(destroyRequests);
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = slots[order[i]];
            if (s.seenAliveIn == epoch) [[likely]] {
                // The common case in line: a plain tween whose target is
                // known alive. Only its end runs code from outside.
                const double elapsed = s.elapsed + forward;
                s.elapsed = elapsed;
                const double position = elapsed - s.delay;
                const double duration = s.duration;
                if (position + kTimeEpsilon < duration) [[likely]] {
                    writePlain(*s.object, s.property, s.from, s.span,
                               plainEase(static_cast<float>(position / duration)));
                    continue;
                }
                epoch = finishAt(i);
            } else if (!s.ended()) {
                epoch = advanceAt(i, forward);
            } else {
                continue;
            }
            order = order_.data();
            slots = slots_.data();
        }
    }
    // Every tween of the first n that did not end found its target alive;
    // unless something was destroyed since, it still is.
    sweep(destroyRequests == destroysBefore ? n : 0);
}

int TweenPool::kill(const Object& target, bool complete) {
    int killed = 0;
    {
        Busy busy(busy_);
        const detail::LifeBlock* life = target.lifeBlock().get();
        // Index loop: a complete callback may start tweens and grow the list.
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::uint32_t index = order_[i];
            if (extra(index).life != life || !isActive(index)) continue;
            kill(index, complete);
            ++killed;
        }
    }
    sweep();
    return killed;
}

void TweenPool::killAll(bool complete) {
    {
        Busy busy(busy_);
        for (std::size_t i = 0; i < order_.size(); ++i) kill(order_[i], complete);
    }
    sweep();
}

std::size_t TweenPool::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) { return isActive(i); }));
}

void TweenPool::sweep(std::size_t targetsCheckedUpTo) {
    if (busy_ > 0) return;
    if (!sweepDue_ && targetsCheckedUpTo >= order_.size()) return;
    std::size_t kept = 0;
    const std::size_t freedBefore = free_.size();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        if (!s.ended() && (i < targetsCheckedUpTo || !targetGone(index))) {
            order_[kept++] = index;
            continue;
        }
        // Freed here, where the old tween objects were dropped: the callback
        // of a tween that never completed goes now. The target's life block
        // stays for the slot's next tween.
        s.phase = Phase::Ended;
        s.seenAliveIn = kNoEpoch;
        s.object = nullptr;
        Extra& x = extra(index);
        ++x.generation;
        x.life = nullptr;
        x.component = nullptr;
        x.accessors.reset();
        x.onComplete = nullptr;
        free_.push_back(index);
    }
    std::reverse(free_.begin() + static_cast<std::ptrdiff_t>(freedBefore), free_.end());
    order_.resize(kept);
    sweepDue_ = false;
}

// ---- handles -----------------------------------------------------------------

TweenPool::Slot* TweenPool::slotOf(const TweenHandle& handle) {
    if (handle.index_ >= slots_.size()) return nullptr;
    const Extra& x = extra(handle.index_);
    return x.generation == handle.generation_ && x.life ? &slots_[handle.index_] : nullptr;
}

TweenPool::Slot* TweenPool::pendingSlotOf(const TweenHandle& handle) {
    if (handle.pool_.expired()) return nullptr;
    Slot* s = handle.raw_->slotOf(handle);
    return s && !s->ended() ? s : nullptr;
}

void TweenHandle::applyEase(Ease ease) const {
    if (TweenPool::Slot* s = TweenPool::pendingSlotOf(*this)) {
        if (!isValidEase(ease))
            throw std::invalid_argument("unknown tween ease " + std::to_string(static_cast<int>(ease)));
        s->ease = static_cast<std::uint8_t>(ease);
        TweenPool::notePlain(*s);
    }
}

void TweenHandle::applyDelay(float seconds) const {
    if (TweenPool::Slot* s = TweenPool::pendingSlotOf(*this)) {
        checkSeconds(seconds, "delay");
        if (!s->started()) s->delay = seconds;
    }
}

void TweenHandle::applyOnComplete(TweenCallback&& fn) const {
    if (TweenCallback* stored = emptiedCallback()) *stored = std::move(fn);
}

TweenCallback* TweenHandle::emptiedCallback() const {
    if (!TweenPool::pendingSlotOf(*this)) return nullptr;
    TweenCallback& stored = raw_->extra(index_).onComplete;
    if (!stored) return &stored;
    // What the callback it replaces holds may run any code when destroyed,
    // even end this tween: destroyed first, then asked again.
    { TweenCallback replaced = std::move(stored); }
    return emptiedCallback();
}

void TweenHandle::applySnapping(bool snap) const {
    if (TweenPool::Slot* s = TweenPool::pendingSlotOf(*this)) {
        s->snapping = snap;
        TweenPool::notePlain(*s);
    }
}

TweenHandle TweenHandle::setEase(Ease ease) const& {
    applyEase(ease);
    return *this;
}
TweenHandle TweenHandle::setEase(Ease ease) && {
    applyEase(ease);
    return std::move(*this);
}
TweenHandle TweenHandle::setDelay(float seconds) const& {
    applyDelay(seconds);
    return *this;
}
TweenHandle TweenHandle::setDelay(float seconds) && {
    applyDelay(seconds);
    return std::move(*this);
}
TweenHandle TweenHandle::onComplete(TweenCallback fn) const& {
    applyOnComplete(std::move(fn));
    return *this;
}
TweenHandle TweenHandle::onComplete(TweenCallback fn) && {
    applyOnComplete(std::move(fn));
    return std::move(*this);
}
TweenHandle TweenHandle::setSnapping(bool snap) const& {
    applySnapping(snap);
    return *this;
}
TweenHandle TweenHandle::setSnapping(bool snap) && {
    applySnapping(snap);
    return std::move(*this);
}

bool TweenHandle::isActive() const {
    if (pool_.expired()) return false;
    return raw_->slotOf(*this) && raw_->isActive(index_);
}

void TweenHandle::kill(bool complete) const {
    auto pool = pool_.lock();
    if (!pool || !pool->slotOf(*this)) return;
    // The callback may kill tweens; the slot stays this tween's until a sweep
    // outside this call.
    TweenPool::Busy busy(pool->busy_);
    pool->kill(index_, complete);
}

} // namespace engine
