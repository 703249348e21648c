#pragma once
// Tweens of UI text: fading a Text's opacity (its colour's alpha). The tween's
// target is the Text component itself, so killTweens(text) stops it; killing
// the tweens of the text's scene object does not.
#include "engine/tween/tween.h"

namespace engine {

class Text;

// Opacity from its value when the tween starts to `to` (kept within 0..1 by
// the text) over `duration` seconds, with the default ease. Runs in the
// current engine.
TweenHandle tweenTextAlpha(Text& target, float to, float duration);

} // namespace engine
