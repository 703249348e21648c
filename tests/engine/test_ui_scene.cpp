#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;

// Scene builders place elements before any hook has run; the canvas must
// already measure the screen then, and the scene must get its event system.
TEST(UiScene, BuilderPlacesAnchoredElementsAndClicksWork) {
    Engine engine(EngineOptions{{720, 1280}, 1});
    HeadlessRunner runner(engine);
    int clicks = 0;
    engine.registerScene(0, "Menu", [&](Engine& e) {
        SceneObject& canvas = e.createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& close = e.createObject("Close", &canvas);
        auto& rt = close.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        rt.sizeDelta = {80, 80};
        rt.setAnchoredPosition({-10, -10});
        close.addComponent<Image>();
        close.addComponent<Button>().onClick.addPersistentListener([&] { ++clicks; });
    });
    runner.loadScene(0);
    ASSERT_NE(engine.findSystem<EventSystem>(), nullptr);
    SceneObject* close = engine.find("Canvas/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getComponent<RectTransform>()->screenRect(), (Rect{630, 1190, 80, 80}));

    runner.click({670, 1230});
    EXPECT_EQ(clicks, 1);

    // A copy keeps the listener the scene set, but none that code added.
    int codeClicks = 0;
    close->getComponent<Button>()->onClick.addListener([&] { ++codeClicks; });
    SceneObject& copy = engine.instantiate(*close, close->parent());
    copy.getComponent<RectTransform>()->setAnchoredPosition({-10, -200});
    runner.click({670, 1040});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(codeClicks, 0);
}

} // namespace
