#include "engine/tween/text_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

namespace engine {

TweenHandle tweenTextAlpha(Text& target, float to, float duration) {
    // The accessors hold a checked handle: a text destroyed between frames is
    // never read or written.
    Ref<Text> ref(target);
    return tweenFloat(
        target, [ref] { return ref ? ref->alpha() : 0.0f; },
        [ref](float a) {
            if (Text* t = ref.get()) t->setAlpha(a);
        },
        to, duration);
}

} // namespace engine
