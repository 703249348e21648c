#pragma once
// Owns and updates every tween of an engine. Created on first use through
// engine.system<TweenSystem>() (the tween functions do that for you) and
// destroyed with the engine; handles of its tweens read as inactive from then
// on.
//
// Update rule: in each frame's tween phase (after routines and invokes) every
// tween advances by the frame's scaled interval, the frame that started it
// included, in the order the tweens were started. A time scale of 0 holds
// them. Tweens started from inside the tween phase (by a complete callback)
// take their first step in the next frame.
#include <cstddef>
#include <memory>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine), pool_(std::make_shared<TweenPool>(engine.log())) {}

    TweenPool& pool() { return *pool_; }

    // Ends every tween whose target is exactly `target` (tweens of its
    // components or children are not included); returns how many were
    // active. Without `complete` the properties keep their last values.
    int killTweens(const Object& target, bool complete = false) { return pool_->kill(target, complete); }
    void killAll(bool complete = false) { pool_->killAll(complete); }
    // Tweens neither ended nor left without a target.
    std::size_t activeCount() const { return pool_->activeCount(); }

    void onTweens() override { pool_->step(engine_.time().deltaTime(), engine_.destroyRequests()); }

private:
    Engine& engine_;
    std::shared_ptr<TweenPool> pool_;
};

} // namespace engine
