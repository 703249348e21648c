#pragma once
// A small UI scene for the UI tests: an engine with a 720 x 1280 screen, a
// headless runner and one overlay canvas, plus a helper that makes elements.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "support/test_name.h"

namespace uitest {

using namespace engine;

// A test-name-safe version of a case description.
inline std::string caseName(const char* what) { return testsupport::testName(what); }

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine_(EngineOptions{{720, 1280}, 1}), runner_(engine_) {
        canvasObject_ = &engine_.createObject("Canvas");
        canvas_ = &canvasObject_->addComponent<Canvas>();
    }

    // An element with a RectTransform of the given size at an anchored
    // position (centre anchors and pivot), optionally with an Image.
    SceneObject& element(const std::string& name, SceneObject* parent, Vec2 anchoredPosition, Vec2 size,
                         bool withImage = true) {
        SceneObject& o = engine_.createObject(name, parent ? parent : canvasObject_);
        auto& rt = o.addComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.setAnchoredPosition(anchoredPosition);
        if (withImage) o.addComponent<Image>();
        return o;
    }

    // Screen point of an anchored position on the canvas (centre anchors).
    static Vec2 screen(Vec2 anchored) { return Vec2{360, 640} + anchored; }

    static void expectAt(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }

    std::vector<std::string> hitNames(Vec2 p) {
        std::vector<std::string> names;
        for (auto& h : engine_.system<EventSystem>().raycast(p)) names.push_back(h.object->name());
        return names;
    }

    Engine engine_;
    HeadlessRunner runner_;
    SceneObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace uitest
