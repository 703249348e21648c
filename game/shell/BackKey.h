#pragma once
// The device's back key, shared by every screen. The key closes the topmost
// thing first: a full-screen advertisement (or the consent form) is left to
// its own close control, then the topmost open panel closes, and only with
// nothing open does the screen's own rule apply.
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_object.h"

class BackKey {
public:
    // A panel that the back key may close, with the handler that closes it
    // (the same one its close control calls, so any bookkeeping of closing
    // happens too).
    struct Panel {
        engine::Ref<engine::SceneObject> object;
        std::function<void()> close;
    };

    // The key was released in this frame and no full-screen advertisement or
    // consent form covers the game. Screens act on the release.
    static bool Released(engine::Engine& engine);

    // Whether a full-screen advertisement or the consent form is on screen.
    static bool CoveredByAdvertisement();

    // Among the panels that are shown (active in the hierarchy), the one drawn
    // on top: canvases by sorting order, then hierarchy order, a later object
    // above an earlier one. Null when none is shown.
    static const Panel* Topmost(engine::Engine& engine, const std::vector<Panel>& panels);

    // Closes the topmost shown panel; false when none is shown.
    static bool CloseTopmost(engine::Engine& engine, const std::vector<Panel>& panels);
};
