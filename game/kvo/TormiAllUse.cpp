/*
 * Moves, turns or scales objects over time through routines that can later be stopped by object
 * name. DoPosition maps the mode string to one of five small factories, which all hand over to
 * Animate with the property to write; it then starts the routine and records its handle.
 * storedTransformName and inst are parallel lists: entry i of one belongs to entry i of the other,
 * so they must be changed together. StopAnimation finds a name and uses its position to stop and
 * remove the matching handle.
 */
#include "game/kvo/TormiAllUse.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"

namespace TormiTransformExtension {

void TormiAllUse::onCreate() {
    _instance = this;
    storedTransformName.clear();
    inst.clear();
}

void TormiAllUse::DoPosition(engine::SceneObject& x, engine::Vec3 startVector, engine::Vec3 targetVector,
                             float startTime, float durationTime, CurvePtr curve, const std::string& animationMode) {
    if (!curve) throw std::invalid_argument("TormiAllUse::DoPosition: no curve");
    newTransformName = x.name();
    using Factory = engine::Routine (TormiAllUse::*)(engine::SceneObject&, engine::Vec3, engine::Vec3, float, float,
                                                     CurvePtr);
    static constexpr std::pair<const char*, Factory> modes[] = {
        {"GP", &TormiAllUse::DoGlobalPositionCoroutine}, {"LP", &TormiAllUse::DoLocalPositionCoroutine},
        {"GE", &TormiAllUse::DoGlobalEulerCoroutine},    {"LE", &TormiAllUse::DoLocalEulerCoroutine},
        {"LS", &TormiAllUse::DoLocalScaleCoroutine},
    };
    const auto mode = std::find_if(std::begin(modes), std::end(modes),
                                   [&](const auto& m) { return animationMode == m.first; });
    if (mode == std::end(modes)) return;
    engine::RoutineHandle handle = startRoutine(
        (this->*(mode->second))(x, startVector, targetVector, startTime, durationTime, std::move(curve)));
    // Recorded under the name the object has now; after a rename, StopAnimation no longer finds
    // this entry through the object. Repeated requests add further entries and do not stop earlier
    // ones.
    storedTransformName.push_back(x.name());
    inst.push_back(handle);
}

void TormiAllUse::StopAnimation(const engine::SceneObject& x) {
    const std::string name = x.name();
    // Counted beforehand because each pass removes one entry; with exactly n passes, find has a
    // match every time.
    const auto n = std::count(storedTransformName.begin(), storedTransformName.end(), name);
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        const auto i = std::find(storedTransformName.begin(), storedTransformName.end(), name) -
                       storedTransformName.begin();
        storedTransformName.erase(storedTransformName.begin() + i);
        // The name is already erased but inst has not shifted yet, so i still selects the matching
        // handle. It must be stopped before it is erased.
        stopRoutine(inst[static_cast<std::size_t>(i)]);
        inst.erase(inst.begin() + i);
    }
}

engine::Routine TormiAllUse::DoGlobalPositionCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                                       engine::Vec3 targetVector, float startTime, float durationTime,
                                                       CurvePtr curve) {
    // This wrapper is no coroutine itself, it returns the one Animate creates. Passing the address
    // lets Animate hold a Ref it can test after each wait, where a plain reference could dangle.
    return Animate(&x, startVector, targetVector, startTime, durationTime, std::move(curve), Property::Position);
}

engine::Routine TormiAllUse::DoLocalPositionCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                                      engine::Vec3 targetVector, float startTime, float durationTime,
                                                      CurvePtr curve) {
    return Animate(&x, startVector, targetVector, startTime, durationTime, std::move(curve), Property::LocalPosition);
}

engine::Routine TormiAllUse::DoGlobalEulerCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                                    engine::Vec3 targetVector, float startTime, float durationTime,
                                                    CurvePtr curve) {
    return Animate(&x, startVector, targetVector, startTime, durationTime, std::move(curve), Property::Euler);
}

engine::Routine TormiAllUse::DoLocalEulerCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                                   engine::Vec3 targetVector, float startTime, float durationTime,
                                                   CurvePtr curve) {
    return Animate(&x, startVector, targetVector, startTime, durationTime, std::move(curve), Property::LocalEuler);
}

engine::Routine TormiAllUse::DoLocalScaleCoroutine(engine::SceneObject& x, engine::Vec3 startVector,
                                                   engine::Vec3 targetVector, float startTime, float durationTime,
                                                   CurvePtr curve) {
    return Animate(&x, startVector, targetVector, startTime, durationTime, std::move(curve), Property::LocalScale);
}

// The parameters are taken by value because the routine outlives the call that creates it.
engine::Routine TormiAllUse::Animate(engine::Ref<engine::SceneObject> x, engine::Vec3 startVector,
                                     engine::Vec3 targetVector, float startTime, float durationTime, CurvePtr curve,
                                     Property property) {
    co_await engine::WaitForSeconds{startTime};
    float timer = 0;
    // With a duration of 1 s and frames of 0.3 s, values are written at 0, 0.3, 0.6 and 0.9; at
    // 1.2 the loop ends.
    while (timer <= durationTime) {
        engine::SceneObject* target = x.get();
        if (!target) co_return;
        const float f = std::clamp(curve->evaluate(timer / durationTime), 0.0f, 1.0f);
        // Euler angles do not take the short way round: from 350 to 10, f = 0.25 gives 265.
        const engine::Vec3 v = startVector + (targetVector - startVector) * f;
        switch (property) {
        case Property::Position: target->setPosition(v); break;
        case Property::LocalPosition: target->setLocalPosition(v); break;
        case Property::Euler: target->setEulerAngles(v); break;
        case Property::LocalEuler: target->setLocalEulerAngles(v); break;
        case Property::LocalScale: target->setLocalScale(v); break;
        }
        const engine::Time& time = engine::gameTime();
        // Local position advances by smoothed frame time and the other properties by the plain
        // frame time, so two animations of equal duration can end on different frames.
        timer += property == Property::LocalPosition ? time.smoothDeltaTime() : time.deltaTime();
        co_await engine::NextFrame{};
    }
}

} // namespace TormiTransformExtension
