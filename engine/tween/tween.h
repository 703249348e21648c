#pragma once
// One tween: drives one property of a target (up to three floats) from the
// value it has when the tween starts to an end value, over a duration of
// scaled game time, along an ease. Tweens are owned by the TweenSystem and
// reached through TweenHandle, which reads as inactive once the tween is gone;
// a handle never dangles.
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
#include <functional>
#include <memory>

#include "engine/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class SceneObject;

class Tween {
public:
    using Values = std::array<float, 3>;

    // How a tween reads and writes its property. `size` (1..3) is how many of
    // the three values are used. Both functions are called only while the
    // target is alive.
    struct Property {
        int size = 1;
        std::function<Values()> read;
        std::function<void(const Values&)> write;
    };

    // Throws std::invalid_argument for a duration that is negative or not
    // finite, a size outside 1..3 or a missing read or write function.
    Tween(const Object& target, Property property, Values to, float duration);

    // Advances by `dt` seconds of scaled time; writes the property and, on
    // completion, runs the callback. Does nothing once the tween has ended.
    void advance(float dt);
    // Ends the tween; with `complete` the end value is written and the
    // callback runs, as if it had reached its end (unless the target is gone).
    void kill(bool complete);

    // Neither completed nor killed, and the target is still alive.
    bool isActive() const { return !ended_ && !targetGone(); }
    bool ended() const { return ended_; }
    bool started() const { return started_; }
    bool targetGone() const;
    bool hasTarget(const Object& target) const { return target.lifeBlock() == targetLife_; }

    void setEase(Ease ease);      // throws std::invalid_argument for a bad value
    void setDelay(float seconds); // before the start only; throws for negative or non-finite
    void setSnapping(bool snap) { snapping_ = snap; }
    void setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    Ease ease() const { return ease_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    bool snapping() const { return snapping_; }

private:
    void begin();
    void write(const Values& v);
    void finish();

    std::shared_ptr<detail::LifeBlock> targetLife_;
    // Set when the target is a scene object or component, so that a target
    // whose destruction is pending already counts as gone.
    Ref<const SceneObject> targetObject_;
    Ref<const Component> targetComponent_;
    Property property_;
    Values from_{};
    Values to_{};
    float duration_;
    float delay_ = 0;
    double elapsed_ = 0; // since creation, delay included
    Ease ease_ = kDefaultEase;
    bool snapping_ = false;
    bool started_ = false;
    bool ended_ = false;
    std::function<void()> onComplete_;
};

// Checked, copyable reference to a tween with fluent setters. Every call on a
// handle whose tween has ended (or on an empty handle) does nothing, so a
// handle may be kept and used at any time.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenHandle setEase(Ease ease) const;
    // Seconds of scaled time before the tween starts; ignored once it started.
    TweenHandle setDelay(float seconds) const;
    // Runs after the end value has been written; it may start or kill tweens.
    TweenHandle onComplete(std::function<void()> fn) const;
    // Rounds every written value (the end value included) to whole units.
    TweenHandle setSnapping(bool snap = true) const;

    bool isActive() const;
    void kill(bool complete = false) const;

    std::shared_ptr<Tween> get() const { return tween_.lock(); }

private:
    std::weak_ptr<Tween> tween_;
};

} // namespace engine
