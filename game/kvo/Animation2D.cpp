/*
 * Runs tweens on recycled TweenController components. DoAnimate takes a controller from the pool,
 * lists it as active and configures it; DeactivateAndAddToPool brings it back, and
 * StopAndRemoveAllAnimations does that for the tweens of one object. Pool, active list, counter
 * and curve table are static and shared by all callers. The curve table is filled by the first
 * pre-fill or by a direct call of Init; DoAnimate triggers neither, so code that looks curves up
 * by name needs one of them first.
 */
#include "game/kvo/Animation2D.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/resources.h"
#include "game/kvo/GeneralExtension.h"
#include "game/kvo/TweenController.h"

namespace KVO {

bool Animation2D::tweenControllerPoolInitiated = false;
std::vector<engine::Ref<TweenController>> Animation2D::pool;
std::vector<engine::Ref<TweenController>> Animation2D::activeAnimationsTweens;
int Animation2D::Counter = 0;
std::map<std::string, std::shared_ptr<KVOAnimationCurve>> Animation2D::predefinedCurves;

namespace {

bool contains(const std::vector<engine::Ref<TweenController>>& list, const TweenController* c) {
    return std::any_of(list.begin(), list.end(), [c](const auto& r) { return r.get() == c; });
}

void checkCurves(const std::shared_ptr<KVOAnimationCurve>& curves) {
    if (!curves || !curves->Curve_X || !curves->Curve_Y || !curves->Curve_Z)
        throw std::invalid_argument("Animation2D: a tween needs a curve set with a curve for each axis");
}

} // namespace

void Animation2D::DoAnimate(engine::SceneObject& myTransform, engine::Vec3 to, AnimationMode animationMode, bool repeat,
                            float delay, std::shared_ptr<KVOAnimationCurve> aisAnimCurve, float LengthOfAnimation,
                            engine::Vec3 DeviationOfEachCoordinate) {
    // ActivateTweenController repeats this check, but by then a controller would already have left
    // the pool and stand in the active list, so a bad curve set has to be caught here.
    checkCurves(aisAnimCurve);
    engine::Ref<TweenController> controller = GetFromPool();
    // Listed before it is started, so that a return to the pool during InitAnimation would find
    // the entry and remove it; listing it afterwards would then leave the controller in both
    // lists.
    activeAnimationsTweens.push_back(controller);
    ActivateTweenController(controller, myTransform, to, animationMode, repeat, delay, LengthOfAnimation,
                            std::move(aisAnimCurve), DeviationOfEachCoordinate);
}

void Animation2D::CacheAnimation2D(int size) {
    // A size of 50 becomes 30. Zero or a negative size creates no controller, but still loads the
    // curves and uses up the one pre-fill.
    CheckIfTweenControllerInitated_IfNotThenInitiate(std::min(size, MaxCachedControllers));
}

void Animation2D::CheckIfTweenControllerInitated_IfNotThenInitiate(int size) {
    if (tweenControllerPoolInitiated) return;
    // Set before the work starts, so a pre-fill that throws half-way is not repeated by a later
    // call.
    tweenControllerPoolInitiated = true;
    for (int i = 0; i < size; ++i) DeactivateAndAddToPool(CreateNew());
    Init();
}

engine::Ref<TweenController> Animation2D::CreateNew() {
    ++Counter;
    auto& engine = engine::Engine::current();
    // The engine has no hierarchy view to hide the object from; surviving
    // scene loads is what matters.
    engine::SceneObject& object = engine.createObject("TweenController_" + std::to_string(Counter));
    engine.dontDestroyOnLoad(object);
    return engine::Ref<TweenController>(&object.addComponent<TweenController>());
}

engine::Ref<TweenController> Animation2D::GetFromPool() {
    // Controllers whose objects were destroyed by someone else (or belonged
    // to an engine that is gone) cannot be handed out again.
    std::erase_if(pool, [](const engine::Ref<TweenController>& c) { return !c; });
    if (pool.empty()) return CreateNew();
    engine::Ref<TweenController> first = pool.front();
    pool.erase(pool.begin());
    return first;
}

void Animation2D::DeactivateAndAddToPool(const engine::Ref<TweenController>& tweenCntrlr) {
    // Returning the same controller twice must not store it twice, or two later tweens would be
    // handed the same one.
    if (tweenCntrlr && contains(pool, tweenCntrlr.get())) return;
    try {
        TweenController& controller = tweenCntrlr.checked();
        controller.setEnabled(false);
        pool.push_back(tweenCntrlr);
        controller.cancelInvoke("InitAnimationDelay");
        // Matches on the controller itself and not on tweenCntrlr, which may refer to an element
        // of this very list and would change while erase_if shifts the entries.
        std::erase_if(activeAnimationsTweens, [&](const auto& r) { return r.get() == &controller; });
    } catch (const std::exception&) {
        // A controller that cannot be stopped (its object is gone) stays where it is.
    }
}

void Animation2D::ActivateTweenController(const engine::Ref<TweenController>& tweenCntrlr,
                                          engine::SceneObject& myTransform, engine::Vec3 to,
                                          AnimationMode animationMode, bool repeat, float delay, float timeLength,
                                          std::shared_ptr<KVOAnimationCurve> aisAnimCurve,
                                          engine::Vec3 DeviationOfEachCoordinate) {
    checkCurves(aisAnimCurve);
    TweenController& controller = tweenCntrlr.checked();
    // A recycled controller still carries the settings of its previous tween, so each parameter is
    // written before InitAnimation runs.
    controller.objTransform = &myTransform;
    controller.To = to;
    controller.animationMode = animationMode;
    controller.Delay = delay;
    controller.aisAnimationCurve = std::move(aisAnimCurve);
    controller.timeLength = timeLength;
    controller.DeviationOfEachCoordinate = DeviationOfEachCoordinate;
    controller.Repeat = repeat;
    controller.InitAnimation();
}

void Animation2D::StopAndRemoveAllAnimations(const engine::SceneObject& myTransform) {
    // Collected first: returning a controller removes it from the list being scanned.
    std::vector<engine::Ref<TweenController>> matching;
    // Matched by the address of the object, so tweens running on its children are left alone.
    for (const auto& c : activeAnimationsTweens)
        if (c && c->objTransform.get() == &myTransform) matching.push_back(c);
    for (const auto& c : matching) DeactivateAndAddToPool(c);
}

std::shared_ptr<KVOAnimationCurve> Animation2D::GetKVOAnimationCurveOfName(const std::string& nameOfAnimation) {
    const auto it = predefinedCurves.find(nameOfAnimation);
    if (it == predefinedCurves.end())
        throw std::out_of_range("Animation2D: no curve named \"" + nameOfAnimation + "\"");
    // The pointer shares the table's own curve set; a change made through it reaches everyone who
    // uses that name.
    return it->second;
}

void Animation2D::Init() {
    auto& engine = engine::Engine::current();
    for (const engine::TextAsset& asset : engine.resources().loadAllText(CurveResourceFolder)) {
        try {
            auto curve = std::make_shared<engine::AnimationCurve>(GeneralExtension::DecodeCurve(asset.text));
            // Running Init again replaces the entry of a name already present, while code that
            // fetched the earlier set keeps it alive through its own pointer.
            predefinedCurves.insert_or_assign(asset.name, std::make_shared<KVOAnimationCurve>(std::move(curve)));
        } catch (const SerializationError& e) {
            engine.log().error("Animation2D: the curve resource \"" + asset.name + "\" is not a curve: " + e.what());
        }
    }
}

// Drops the handles only and destroys no controller object. With the counter back at 0, the next
// controller is named TweenController_1 again.
void Animation2D::ResetForTests() {
    tweenControllerPoolInitiated = false;
    pool.clear();
    activeAnimationsTweens.clear();
    Counter = 0;
    predefinedCurves.clear();
}

} // namespace KVO
