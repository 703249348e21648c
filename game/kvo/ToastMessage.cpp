/*
 * Shows one short line of text over the game and fades it out. A request stores its text and goes
 * on to showToast, which builds the canvas when needed, makes it fully opaque and starts a fade
 * routine. A newer request reuses the canvas and replaces the running fade, so only the latest
 * text is seen. Instance() creates the component on demand, on an object kept across scene loads.
 * On Android the path ends before anything is drawn.
 */
#include "game/kvo/ToastMessage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace KVO {

constexpr bool ToastMessage::onAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

ToastMessage& ToastMessage::Instance() {
    if (!instance) {
        auto& engine = engine::Engine::current();
        auto& object = engine.createObject("ToastMessage");
        instance = &object.addComponent<ToastMessage>();
        engine.dontDestroyOnLoad(object);
    }
    return *instance;
}

void ToastMessage::onStart() {
    // The activity and its context come from the Java bridge, which this
    // build does not have: the handles stay empty on every platform.
}

void ToastMessage::onDestroy() {
    // Only the current instance clears the shared reference; destroying another copy leaves it
    // alone.
    if (instance.get() == this) instance.reset();
}

void ToastMessage::showToastOnUiThread(const std::string& msg) {
    toastString = msg;
    if (onAndroid()) {
        if (!currentActivity) engine::log().error("ToastMessage: no activity to show a toast on");
        return;
    }
    // Off Android the game's own main thread is the UI thread.
    showToast();
}

void ToastMessage::showToast() {
    engine::log().info(gameObject().name() + " (" + typeName() + "): Running on UI thread");
    if (onAndroid()) return;
    if (!gameObject().activeInHierarchy()) {
        engine::log().error("ToastMessage: the notice cannot show while its object is inactive");
        return;
    }
    // Built for the first toast, and again if one of the parts is gone.
    if (!noticeCanvas_ || !noticeText_ || !noticeGroup_) buildNotice();
    noticeText_->text = toastString;
    // An earlier toast may have left the alpha at 0 and the canvas inactive, so both are restored.
    noticeGroup_->alpha = 1;
    noticeCanvas_->setActive(true);
    // Without this stop the older fade would go on lowering the alpha and hide the new text too
    // early.
    if (fade_.isRunning()) stopRoutine(fade_);
    fade_ = startRoutine(fadeNotice());
}

bool ToastMessage::noticeVisible() const {
    return noticeCanvas_ && noticeCanvas_->activeInHierarchy() && noticeGroup_ && noticeGroup_->alpha > 0;
}

void ToastMessage::buildNotice() {
    auto& engine = this->engine();
    auto& canvasObject = engine.createObject("ToastCanvas", &gameObject());
    canvasObject.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    auto& group = canvasObject.addComponent<engine::CanvasGroup>();
    // The notice only displays, so it is kept from taking input meant for the UI beneath it.
    group.interactable = false;
    group.blocksRaycasts = false;

    // A dark band near the bottom of the screen with the text centred on it.
    auto& band = engine.createObject("ToastBackground", &canvasObject);
    auto& bandRect = engine::rectTransformOf(band);
    bandRect.anchorMin = {0.1f, 0.1f};
    bandRect.anchorMax = {0.9f, 0.1f};
    bandRect.sizeDelta = {0, 90};
    auto& bandImage = band.addComponent<engine::Image>();
    bandImage.color = {0.1f, 0.1f, 0.1f, 0.8f};
    bandImage.raycastTarget = false;

    auto& label = engine.createObject("ToastText", &band);
    engine::rectTransformOf(label).setAnchorsStretch();
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = 30;
    text.alignment = engine::Alignment::MiddleCenter;
    text.color = engine::Color::white();
    text.raycastTarget = false;

    noticeCanvas_ = &canvasObject;
    noticeGroup_ = &group;
    noticeText_ = &text;
}

engine::Routine ToastMessage::fadeNotice() {
    co_await engine::WaitForSecondsRealtime{shownSeconds};
    float left = fadeSeconds;
    while (left > 0) {
        co_await engine::NextFrame{};
        left -= engine().time().unscaledDeltaTime();
        // With 0.2 s of the 0.5 s left, alpha is 0.4. The last step can take left below zero,
        // hence the max.
        if (noticeGroup_) noticeGroup_->alpha = std::max(0.0f, left / fadeSeconds);
    }
    if (noticeCanvas_) noticeCanvas_->setActive(false);
}

} // namespace KVO
