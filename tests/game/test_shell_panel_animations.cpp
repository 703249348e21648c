/*
 * Checks two animations that run when a panel is shown: one pops in five elements 0.2 s apart, the
 * other grows a single container. Both are driven by switching objects or components on and off,
 * and hiding has to bring the scale back to zero at once. The tests step the engine frame by frame
 * and read the scales, so the start of each element is measured and not taken from the component.
 */
#include <array>
#include <vector>

#include "game/shell/ScaleAnimation.h"
#include "game/shell/ScreenOpenClose.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

struct PanelTest : ShellTest {
    engine::SceneObject* panel = nullptr;
    std::vector<engine::SceneObject*> elements;

    // A hidden panel with five elements, as a designer sets it up.
    ScreenOpenClose& makeScreen() {
        panel = &engine.createObject("panel");
        // The panel is hidden before the component is added, so the pop-in cannot begin until a
        // test shows the panel.
        panel->setActive(false);
        auto& screen = panel->addComponent<ScreenOpenClose>();
        for (int i = 0; i < 5; ++i) {
            elements.push_back(&engine.createObject("element" + std::to_string(i), panel));
            screen.Animations.emplace_back(elements.back());
        }
        return screen;
    }
    // Seconds after `from` at which each element first had a scale above 0.
    std::array<double, 5> growthStarts(double from, float seconds) {
        // -1 marks an element that has not grown yet, as 0 could be a real start time.
        std::array<double, 5> start{-1, -1, -1, -1, -1};
        const int frames = static_cast<int>(seconds / engine::HeadlessRunner::kFrame);
        for (int f = 0; f < frames; ++f) {
            run.frame();
            // Only the first frame with a scale above zero is kept for each element; later growth
            // does not move the recorded start.
            for (std::size_t i = 0; i < 5; ++i)
                if (start[i] < 0 && elements[i]->localScale().x > 0) start[i] = engine.time().timePrecise() - from;
        }
        return start;
    }
};

TEST_F(PanelTest, ScreenElementsPopInOneAfterAnother) {
    makeScreen();
    panel->setActive(true);
    for (auto* e : elements) EXPECT_EQ(e->localScale(), engine::Vec3::zero());

    const auto start = growthStarts(engine.time().timePrecise(), 1.5f);
    for (std::size_t i = 0; i < 5; ++i) {
        // Element 3, for example, has to start between 0.6 s and 0.65 s. The small allowance lets
        // element 0 start at exactly 0, while an element that never grew keeps its -1 and fails
        // here.
        EXPECT_GT(start[i], 0.2 * static_cast<double>(i) - 1e-6) << i;
        EXPECT_LT(start[i], 0.2 * static_cast<double>(i) + 0.05) << i;
    }
    EXPECT_NEAR(start[4], 0.8, 0.05);
    for (auto* e : elements) EXPECT_TRUE(engine::nearlyEqual(e->localScale(), engine::Vec3::one()));
}

TEST_F(PanelTest, HidingMidwayAndShowingAgainStartsOverFromTheFirstElement) {
    makeScreen();
    panel->setActive(true);
    run.runFor(0.5f); // elements 0..2 are growing
    panel->setActive(false);
    for (auto* e : elements) EXPECT_EQ(e->localScale(), engine::Vec3::zero());
    run.runFor(0.3f); // nothing may keep growing while hidden
    for (auto* e : elements) EXPECT_EQ(e->localScale(), engine::Vec3::zero());

    panel->setActive(true);
    // Times are counted from the second showing. Element 1 near 0.2 s and element 4 near 0.8 s
    // show that the whole row waits afresh and does not resume from where it was hidden.
    const auto start = growthStarts(engine.time().timePrecise(), 1.2f);
    EXPECT_LT(start[0], 0.05);
    EXPECT_NEAR(start[1], 0.2, 0.05);
    EXPECT_NEAR(start[4], 0.8, 0.05);
}

TEST_F(PanelTest, DisablingOnlyTheComponentAlsoResets) {
    auto& screen = makeScreen();
    panel->setActive(true);
    run.runFor(0.3f);
    screen.setEnabled(false);
    // Long enough to pass the 0.8 s at which the last element would have started, so a pending
    // start that outlived the disabling would be seen.
    run.runFor(1.0f);
    for (auto* e : elements) EXPECT_EQ(e->localScale(), engine::Vec3::zero());
}

TEST_F(PanelTest, ScaleAnimationGrowsTheContainerEachTimeItIsShown) {
    auto& root = engine.createObject("popup");
    root.setActive(false);
    auto& content = engine.createObject("content", &root);
    root.addComponent<ScaleAnimation>().Container = &content;

    // The second pass shows that the animation is tied to being shown and does not run just once
    // per object.
    for (int show = 0; show < 2; ++show) {
        root.setActive(true);
        EXPECT_EQ(content.localScale(), engine::Vec3::zero());
        // At 0.3 s the container must be part way, and at 0.7 s fully grown, which places the end
        // of the growth between the two.
        run.runFor(0.3f);
        EXPECT_GT(content.localScale().x, 0.0f);
        EXPECT_LT(content.localScale().x, 1.0f);
        run.runFor(0.4f);
        EXPECT_TRUE(engine::nearlyEqual(content.localScale(), engine::Vec3::one()));
        root.setActive(false);
        EXPECT_EQ(content.localScale(), engine::Vec3::zero());
    }
}

} // namespace
