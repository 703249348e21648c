#pragma once
// A short notice to the player. On Android a platform toast would be raised
// through the Java bridge on the UI thread; this build has no such bridge, so
// there the handles stay empty and nothing is shown. Everywhere else the
// notice is drawn by the game itself: a line of text on a top-most canvas
// that stays for a couple of seconds and then fades out, in real time (a
// paused game still lets it go). Lives on a scene object "ToastMessage" that
// survives scene loads.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace KVO {

class ToastMessage : public engine::Component {
    ENGINE_COMPONENT(ToastMessage)
public:
    // An opaque handle to an object on the Java side; empty off Android.
    using JavaHandle = std::shared_ptr<void>;

    static constexpr float shownSeconds = 2.0f;
    static constexpr float fadeSeconds = 0.5f;
    static constexpr int sortingOrder = 30000; // above every scene's canvases

    std::string toastString;
    std::string input; // not used
    JavaHandle currentActivity;
    JavaHandle playerClass;
    JavaHandle context;

    static inline engine::Ref<ToastMessage> instance;
    // The live instance, created on first use.
    static ToastMessage& Instance();

    void Init() {}
    // Shows `msg`.
    void showToastOnUiThread(const std::string& msg);
    // Shows toastString.
    void showToast();

    // The notice as it stands, for the driver and tests: null before the first
    // toast; visible while its canvas is active.
    engine::Text* noticeText() const { return noticeText_.get(); }
    bool noticeVisible() const;

protected:
    void onStart() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    static constexpr bool onAndroid();
    void buildNotice();
    engine::Routine fadeNotice();

    engine::Ref<engine::SceneObject> noticeCanvas_;
    engine::Ref<engine::CanvasGroup> noticeGroup_;
    engine::Ref<engine::Text> noticeText_;
    engine::RoutineHandle fade_;
};

} // namespace KVO
