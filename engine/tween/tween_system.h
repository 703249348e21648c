#pragma once
// Owns and updates every tween of an engine. Created on first use through
// engine.system<TweenSystem>() (the tween functions do that for you) and
// destroyed with the engine.
//
// Update rule: in each frame's tween phase (after routines and invokes) every
// tween advances by the frame's scaled interval, the frame that started it
// included, in the order the tweens were started. A time scale of 0 holds
// them. Tweens started from inside the tween phase (by a complete callback)
// take their first step in the next frame.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}

    TweenHandle add(std::shared_ptr<Tween> tween);

    // Ends every tween whose target is exactly `target` (tweens of its
    // components or children are not included); returns how many were
    // active. Without `complete` the properties keep their last values.
    int killTweens(const Object& target, bool complete = false);
    void killAll(bool complete = false);
    // Tweens neither ended nor left without a target.
    std::size_t activeCount() const;

    void onTweens() override;

private:
    struct Busy;
    // Drops ended tweens unless a loop over the list is running (callbacks can
    // nest kills and frames inside such a loop).
    void sweep();

    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> tweens_; // start order
    int busy_ = 0;
};

} // namespace engine
