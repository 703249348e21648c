#include "engine/tween/tween.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/scene_object.h"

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

} // namespace

Tween::Tween(const Object& target, Property property, Values to, float duration)
    : targetLife_(target.lifeBlock()), property_(std::move(property)), to_(to), duration_(duration) {
    checkSeconds(duration, "duration");
    if (property_.size < 1 || property_.size > 3) throw std::invalid_argument("tween property size must be 1, 2 or 3");
    if (!property_.read || !property_.write)
        throw std::invalid_argument("tween property needs a read and a write function");
    // SceneObject is final: comparing the exact type spares a search of the
    // type's bases for the usual target.
    if (typeid(target) == typeid(SceneObject))
        targetObject_ = Ref<const SceneObject>(static_cast<const SceneObject*>(&target));
    else if (auto* c = dynamic_cast<const Component*>(&target)) targetComponent_ = Ref<const Component>(c);
}

bool Tween::targetGone() const {
    if (!targetLife_ || !targetLife_->alive()) return true;
    if (const SceneObject* o = targetObject_.get(); o && o->isDestroyed()) return true;
    if (const Component* c = targetComponent_.get(); c && c->isDestroyed()) return true;
    return false;
}

void Tween::setEase(Ease ease) {
    if (!isValidEase(ease)) throw std::invalid_argument("unknown tween ease " + std::to_string(static_cast<int>(ease)));
    ease_ = ease;
}

void Tween::setDelay(float seconds) {
    checkSeconds(seconds, "delay");
    if (!started_) delay_ = seconds;
}

void Tween::write(const Values& v) {
    if (!snapping_) {
        property_.write(v);
        return;
    }
    Values rounded = v;
    for (float& x : rounded) x = std::round(x);
    property_.write(rounded);
}

void Tween::begin() {
    started_ = true;
    from_ = property_.read();
}

void Tween::advance(float dt) {
    if (ended_) return;
    if (targetGone()) {
        ended_ = true;
        return;
    }
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    if (!started_) {
        if (elapsed_ + kTimeEpsilon < delay_) return;
        begin();
    }
    const double position = elapsed_ - delay_;
    if (position + kTimeEpsilon >= duration_) {
        finish();
        return;
    }
    const float k = evaluateEase(ease_, static_cast<float>(position / duration_));
    Values v = from_;
    for (int i = 0; i < property_.size; ++i) v[i] = from_[i] + (to_[i] - from_[i]) * k;
    write(v);
}

void Tween::finish() {
    // Ended before the callback runs, so that the callback sees an inactive
    // tween and a kill from inside it is a no-op.
    ended_ = true;
    write(to_);
    if (onComplete_) {
        auto callback = std::move(onComplete_);
        onComplete_ = nullptr;
        callback();
    }
}

void Tween::kill(bool complete) {
    if (ended_) return;
    if (!complete || targetGone()) {
        ended_ = true;
        return;
    }
    if (!started_) begin();
    finish();
}

// ---- handle ----------------------------------------------------------------

TweenHandle TweenHandle::setEase(Ease ease) const {
    if (auto t = tween_.lock(); t && !t->ended()) t->setEase(ease);
    return *this;
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (auto t = tween_.lock(); t && !t->ended()) t->setDelay(seconds);
    return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    if (auto t = tween_.lock(); t && !t->ended()) t->setOnComplete(std::move(fn));
    return *this;
}

TweenHandle TweenHandle::setSnapping(bool snap) const {
    if (auto t = tween_.lock(); t && !t->ended()) t->setSnapping(snap);
    return *this;
}

bool TweenHandle::isActive() const {
    auto t = tween_.lock();
    return t && t->isActive();
}

void TweenHandle::kill(bool complete) const {
    if (auto t = tween_.lock()) t->kill(complete);
}

} // namespace engine
