#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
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

void checkSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string("tween ") + what + " must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds));
}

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
        slots_.emplace_back();
        extras_.emplace_back();
    }
    order_.push_back(index);
    Extra& x = extras_[index];
    x.lifeHold = target.lifeBlock();
    Slot& s = slots_[index];
    s.life = x.lifeHold.get();
    s.object = nullptr;
    s.component = nullptr;
    s.ease = kDefaultEase;
    s.snapping = false;
    s.started = false;
    s.ended = false;
    s.duration = duration;
    s.delay = 0;
    s.elapsed = 0;
    s.seenAliveAt = kNotSeen;
    s.from = {};
    return index;
}

TweenHandle TweenPool::start(SceneObject& target, TweenProperty property, Values to, float duration) {
    std::uint8_t size = 3;
    switch (property) {
    case TweenProperty::LocalPositionX:
    case TweenProperty::LocalPositionY: size = 1; break;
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
    s.size = size;
    s.to = size == 1 ? Values{to[0], 0, 0} : to;
    return handleOf(index);
}

TweenHandle TweenPool::startTextAlpha(Text& target, float to, float duration) {
    const std::uint32_t index = claim(target, duration);
    Slot& s = slots_[index];
    s.component = &target;
    s.property = TweenProperty::TextAlpha;
    s.size = 1;
    s.to = {to, 0, 0};
    return handleOf(index);
}

TweenHandle TweenPool::startCustom(const Object& target, TweenAccessors accessors, float to, float duration) {
    if (!accessors.get || !accessors.set) throw std::invalid_argument("a custom tween needs a getter and a setter");
    checkSeconds(duration, "duration");
    auto owned = std::make_unique<TweenAccessors>(std::move(accessors));
    const std::uint32_t index = claim(target, duration);
    Slot& s = slots_[index];
    // Targets that can be pending destruction count as gone from then on.
    // SceneObject is final: comparing the exact type spares a search of the
    // type's bases.
    if (typeid(target) == typeid(SceneObject))
        s.object = const_cast<SceneObject*>(static_cast<const SceneObject*>(&target));
    else if (auto* c = dynamic_cast<const Component*>(&target)) s.component = const_cast<Component*>(c);
    s.property = TweenProperty::Custom;
    s.size = 1;
    s.to = {to, 0, 0};
    extras_[index].accessors = std::move(owned);
    return handleOf(index);
}

// ---- stepping --------------------------------------------------------------

inline bool TweenPool::targetGone(const Slot& s) {
    if (!s.life || !s.life->alive()) return true;
    if (s.object && s.object->isDestroyed()) return true;
    if (s.component && s.component->isDestroyed()) return true;
    return false;
}

void TweenPool::begin(std::uint32_t index) {
    Slot& s = slots_[index];
    s.started = true;
    Values from{};
    switch (s.property) {
    case TweenProperty::LocalPosition: from = values(s.object->localPosition()); break;
    case TweenProperty::LocalPositionX: from[0] = s.object->localPosition().x; break;
    case TweenProperty::LocalPositionY: from[0] = s.object->localPosition().y; break;
    case TweenProperty::LocalScale: from = values(s.object->localScale()); break;
    case TweenProperty::LocalRotation: {
        const Vec3 e = s.object->localEulerAngles();
        from = {nearTarget(e.x, s.to[0]), nearTarget(e.y, s.to[1]), nearTarget(e.z, s.to[2])};
        break;
    }
    case TweenProperty::TextAlpha: from[0] = static_cast<Text*>(s.component)->alpha(); break;
    case TweenProperty::Custom: {
        // The getter may start tweens (and move the array): read, then store.
        TweenAccessors* a = extras_[index].accessors.get();
        from[0] = a->get();
        break;
    }
    }
    slots_[index].from = from;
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
    const Values to = slots_[index].to;
    const bool snapping = slots_[index].snapping;
    put(index, [&to, snapping](int i) { return snapping ? std::round(to[i]) : to[i]; });
}

inline void TweenPool::writeEased(std::uint32_t index, float k) {
    const Slot& s = slots_[index];
    put(index, [&s, k](int i) {
        const float v = s.from[i] + (s.to[i] - s.from[i]) * k;
        return s.snapping ? std::round(v) : v;
    });
}

void TweenPool::writeOther(std::uint32_t index, float value) {
    const Slot& s = slots_[index];
    if (s.property == TweenProperty::TextAlpha) static_cast<Text*>(s.component)->setAlpha(value);
    else extras_[index].accessors->set(value);
}

// Inlined into both steps: it is most of the common one.
[[gnu::always_inline]] inline void TweenPool::moveOn(std::uint32_t index) {
    const Slot& t = slots_[index];
    const double position = t.elapsed - t.delay;
    if (position + kTimeEpsilon >= t.duration) {
        finish(index);
        return;
    }
    const float at = static_cast<float>(position / t.duration);
    // Most tweens keep the default ease; naming it lets the compiler take the
    // curve without a table jump.
    writeEased(index, t.ease == kDefaultEase ? evaluateEase(kDefaultEase, at) : evaluateEase(t.ease, at));
}

inline void TweenPool::run(std::uint32_t index, double dt) {
    slots_[index].elapsed += dt;
    moveOn(index);
}

// Out of line: the step's loop keeps to the common case.
[[gnu::noinline]] void TweenPool::advance(std::uint32_t index, double dt, std::uint64_t destroyRequests) {
    Slot& s = slots_[index];
    // Scene objects and components go only through the engine's destruction,
    // which counts every request: a target seen alive since the last one is
    // alive still. Any other target is asked each time.
    if (targetGone(s)) {
        end(s);
        return;
    }
    s.elapsed += dt;
    if (!s.started) {
        if (s.elapsed + kTimeEpsilon < s.delay) return;
        begin(index);
    }
    Slot& t = slots_[index];
    if (!t.ended && (t.object || t.component)) t.seenAliveAt = destroyRequests;
    moveOn(index);
}

void TweenPool::finish(std::uint32_t index) {
    // Ended before the callback runs, so that the callback sees an inactive
    // tween and a kill from inside it is a no-op.
    end(slots_[index]);
    writeEnd(index);
    Extra& x = extras_[index];
    if (x.onComplete) {
        TweenCallback callback = std::move(x.onComplete);
        x.onComplete = nullptr;
        callback();
    }
}

void TweenPool::kill(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (s.ended) return;
    if (!complete || targetGone(s)) {
        end(s);
        return;
    }
    if (!s.started) begin(index);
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
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t index = order_[i];
            const Slot& s = slots_[index];
            const bool running = s.seenAliveAt == destroyRequests;
            if (!running && s.ended) continue;
            try {
                if (running) run(index, forward);
                else advance(index, forward, destroyRequests);
            } catch (const std::exception& e) {
                kill(index, false);
                log_.error(std::string("Tween failed and was stopped: ") + e.what());
            } catch (...) {
                kill(index, false);
                log_.error("Tween failed and was stopped");
            }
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
            const Slot& s = slots_[index];
            if (s.life != life || !isActive(s)) continue;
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
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) { return isActive(slots_[i]); }));
}

void TweenPool::sweep(std::size_t targetsCheckedUpTo) {
    if (busy_ > 0) return;
    if (!sweepDue_ && targetsCheckedUpTo >= order_.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        if (!s.ended && (i < targetsCheckedUpTo || !targetGone(s))) {
            order_[kept++] = index;
            continue;
        }
        // Freed here, where the old tween objects were dropped: the callback
        // of a tween that never completed and the target's life go now.
        s.ended = true;
        ++s.generation;
        s.life = nullptr;
        s.object = nullptr;
        s.component = nullptr;
        Extra& x = extras_[index];
        x.lifeHold.reset();
        x.accessors.reset();
        x.onComplete = nullptr;
        free_.push_back(index);
    }
    order_.resize(kept);
    sweepDue_ = false;
}

// ---- handles -----------------------------------------------------------------

TweenPool::Slot* TweenPool::slotOf(const TweenHandle& handle) {
    if (handle.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[handle.index_];
    return s.generation == handle.generation_ && s.life ? &s : nullptr;
}

TweenHandle TweenHandle::setEase(Ease ease) const {
    if (auto pool = pool_.lock())
        if (TweenPool::Slot* s = pool->slotOf(*this); s && !s->ended) {
            if (!isValidEase(ease))
                throw std::invalid_argument("unknown tween ease " + std::to_string(static_cast<int>(ease)));
            s->ease = ease;
        }
    return *this;
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (auto pool = pool_.lock())
        if (TweenPool::Slot* s = pool->slotOf(*this); s && !s->ended) {
            checkSeconds(seconds, "delay");
            if (!s->started) s->delay = seconds;
        }
    return *this;
}

TweenHandle TweenHandle::onComplete(TweenCallback fn) const {
    if (auto pool = pool_.lock())
        if (TweenPool::Slot* s = pool->slotOf(*this); s && !s->ended) pool->extras_[index_].onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::setSnapping(bool snap) const {
    if (auto pool = pool_.lock())
        if (TweenPool::Slot* s = pool->slotOf(*this); s && !s->ended) s->snapping = snap;
    return *this;
}

bool TweenHandle::isActive() const {
    auto pool = pool_.lock();
    if (!pool) return false;
    const TweenPool::Slot* s = pool->slotOf(*this);
    return s && TweenPool::isActive(*s);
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
