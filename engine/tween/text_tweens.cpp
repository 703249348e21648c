/*
 * Forwards a text fade to the current engine's tween pool, which throws for a negative or
 * non-finite duration.
 */
#include "engine/tween/text_tweens.h"

#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"

namespace engine {

TweenHandle tweenTextAlpha(Text& target, float to, float duration) {
    return Engine::current().system<TweenSystem>().pool().startTextAlpha(target, to, duration);
}

} // namespace engine
