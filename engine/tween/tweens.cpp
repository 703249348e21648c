#include <cmath>
#include "engine/tween/tweens.h"

#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

using Values = Tween::Values;

TweenHandle start(Engine& engine, const Object& target, Tween::Property property, Values to, float duration) {
    return engine.system<TweenSystem>().add(std::make_shared<Tween>(target, std::move(property), to, duration));
}

Values values(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const Values& v) { return {v[0], v[1], v[2]}; }

// Reads and writes of a transform property. A tween calls them only while
// its target is alive and not being destroyed (it checks the target's life
// before every read and write; see tween.h), and the target of these is the
// object itself, so they hold the object's address and no handle of their
// own: small enough to sit inside the function objects, a tween's start
// allocates nothing for them.
template <class Get, class Set>
Tween::Property objectProperty(SceneObject& target, int size, Get get, Set set) {
    SceneObject* o = &target;
    return {size, [o, get] { return get(*o); }, [o, set](const Values& v) { set(*o, v); }};
}

} // namespace

TweenHandle tweenLocalMove(SceneObject& target, Vec3 to, float duration) {
    auto property = objectProperty(
        target, 3, [](SceneObject& o) { return values(o.localPosition()); },
        [](SceneObject& o, const Values& v) { o.setLocalPosition(vec(v)); });
    return start(target.engine(), target, std::move(property), values(to), duration);
}

namespace {
// One axis of the local position; the other axes stay free for other writers.
TweenHandle tweenLocalAxis(SceneObject& target, float Vec3::*axis, float to, float duration) {
    auto property = objectProperty(
        target, 1,
        [axis](SceneObject& o) {
            return Values{o.localPosition().*axis, 0, 0};
        },
        [axis](SceneObject& o, const Values& v) {
            Vec3 p = o.localPosition();
            p.*axis = v[0];
            o.setLocalPosition(p);
        });
    return start(target.engine(), target, std::move(property), {to, 0, 0}, duration);
}
} // namespace

TweenHandle tweenLocalMoveX(SceneObject& target, float to, float duration) {
    return tweenLocalAxis(target, &Vec3::x, to, duration);
}

TweenHandle tweenLocalMoveY(SceneObject& target, float to, float duration) {
    return tweenLocalAxis(target, &Vec3::y, to, duration);
}

TweenHandle tweenScale(SceneObject& target, Vec3 to, float duration) {
    auto property = objectProperty(
        target, 3, [](SceneObject& o) { return values(o.localScale()); },
        [](SceneObject& o, const Values& v) { o.setLocalScale(vec(v)); });
    return start(target.engine(), target, std::move(property), values(to), duration);
}

TweenHandle tweenLocalRotate(SceneObject& target, Vec3 eulerTo, float duration) {
    // The start angles are read within half a turn of the target, so every
    // axis takes the short way round (a card at 345 degrees turning to 0 moves
    // 15 degrees, not 345).
    auto property = objectProperty(
        target, 3,
        [eulerTo](SceneObject& o) {
            auto nearTarget = [](float from, float to) {
                float d = std::fmod(from - to, 360.0f);
                if (d > 180.0f) d -= 360.0f;
                if (d <= -180.0f) d += 360.0f;
                return to + d;
            };
            const Vec3 e = o.localEulerAngles();
            return values({nearTarget(e.x, eulerTo.x), nearTarget(e.y, eulerTo.y), nearTarget(e.z, eulerTo.z)});
        },
        [](SceneObject& o, const Values& v) { o.setLocalEulerAngles(vec(v)); });
    return start(target.engine(), target, std::move(property), values(eulerTo), duration);
}

TweenHandle tweenFloat(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration) {
    if (!get || !set) throw std::invalid_argument("tweenFloat needs a getter and a setter");
    Tween::Property property{1,
                             [get = std::move(get)] {
                                 return Values{get(), 0, 0};
                             },
                             [set = std::move(set)](const Values& v) { set(v[0]); }};
    return start(Engine::current(), target, std::move(property), {to, 0, 0}, duration);
}

int killTweens(const Object& target, bool complete) {
    TweenSystem* system = Engine::current().findSystem<TweenSystem>();
    return system ? system->killTweens(target, complete) : 0;
}

std::size_t activeTweenCount() {
    TweenSystem* system = Engine::current().findSystem<TweenSystem>();
    return system ? system->activeCount() : 0;
}

} // namespace engine
