#include "engine/tween/tween_system.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

// Marks a loop over the tween list; the list is swept only outside all loops.
struct TweenSystem::Busy {
    int& depth;
    explicit Busy(int& d) : depth(d) { ++depth; }
    ~Busy() { --depth; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

TweenHandle TweenSystem::add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

int TweenSystem::killTweens(const Object& target, bool complete) {
    int killed = 0;
    {
        Busy busy(busy_);
        // Index loop with a copy of each entry: a complete callback may start
        // tweens and grow the list.
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            std::shared_ptr<Tween> t = tweens_[i];
            if (!t->isActive() || !t->hasTarget(target)) continue;
            t->kill(complete);
            ++killed;
        }
    }
    sweep();
    return killed;
}

void TweenSystem::killAll(bool complete) {
    {
        Busy busy(busy_);
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            std::shared_ptr<Tween> t = tweens_[i];
            t->kill(complete);
        }
    }
    sweep();
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); }));
}

void TweenSystem::onTweens() {
    const float dt = engine_.time().deltaTime();
    {
        Busy busy(busy_);
        // Tweens added during this loop (by callbacks) lie past `n` and take
        // their first step next frame; ended ones are skipped by advance().
        // The list is swept only outside every loop, so each tween stays
        // owned by it while this loop runs, even if the list moves as it grows.
        const std::size_t n = tweens_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Tween* t = tweens_[i].get();
            try {
                t->advance(dt);
            } catch (const std::exception& e) {
                t->kill(false);
                engine_.log().error(std::string("Tween failed and was stopped: ") + e.what());
            } catch (...) {
                t->kill(false);
                engine_.log().error("Tween failed and was stopped");
            }
        }
    }
    sweep();
}

void TweenSystem::sweep() {
    if (busy_ > 0) return;
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->ended() || t->targetGone(); });
}

} // namespace engine
