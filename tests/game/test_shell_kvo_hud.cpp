/*
 * Checks the loading overlay: its message, its visibility and the looping animation of three cards
 * that fold together and fan out. The fixture registers a title scene that builds the overlay by
 * hand and an empty match scene, then loads the title. Tests reach the component through
 * KVOHud::Instance, step the engine by time and read pictures and positions off the cards. The
 * animation checks share one running clock, so changing one wait shifts every later check in that
 * test.
 */
#include <memory>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/KVOHud.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

// The name is what the tests compare to tell which picture a card shows.
engine::SpritePtr sprite(std::string name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    return s;
}

// The overlay as the title scene carries it: the component on a root that
// survives loads, the overlay panel below it with a message and three cards.
struct KVOHudTest : ShellTest {
    KVOHudTest() {
        engine.registerScene(0, "title", [](engine::Engine& e) {
            auto& root = e.createObject("KVOHud");
            auto& hud = root.addComponent<KVOHud>();
            auto& overlay = e.createObject("Hud", &root);
            hud.Hud = &overlay;
            hud.HudMessage = &e.createObject("Message", &overlay).addComponent<engine::Text>();
            for (int i = 0; i < 3; ++i) {
                auto& card = e.createObject("Card" + std::to_string(i), &overlay);
                // The three cards start at x = -20, 0 and 20, the spread the fan-out has to come
                // back to.
                card.setLocalPosition({(i - 1) * 20.0f, 0, 0});
                hud.Cards.emplace_back(&card.addComponent<engine::Image>());
            }
            for (int i = 0; i < 52; ++i) hud.ImageSprite.push_back(sprite("card" + std::to_string(i)));
            hud.Frontpart = sprite("front");
            // Only the overlay is hidden. The root with the component stays active, so the tests
            // can still reach it and show the overlay.
            overlay.setActive(false);
        });
        engine.registerScene(1, "match", [](engine::Engine&) {});
        run.loadScene(0);
    }
    KVOHud& hud() { return KVOHud::Instance.checked(); }
    engine::SceneObject& card(int i) { return hud().Cards[static_cast<std::size_t>(i)]->gameObject(); }
    std::string picture(int i) {
        auto& s = hud().Cards[static_cast<std::size_t>(i)]->sprite;
        return s ? s->name : "";
    }
};

TEST_F(KVOHudTest, MessagesAndVisibility) {
    hud().ShowHud();
    EXPECT_TRUE(hud().Hud->activeSelf());
    EXPECT_EQ(hud().HudMessage->text, "Loading...");
    // Showing the overlay without a text gives the default message and no card animation, while
    // the call with a text further down starts the cards.
    EXPECT_FALSE(hud().cardAnimationRunning());

    hud().HudHideSuccess();
    EXPECT_FALSE(hud().Hud->activeSelf());
    EXPECT_EQ(hud().HudMessage->text, "Sccuess");
    // The overlay is already hidden at this point, and the message must change all the same.
    hud().HudHideFailed();
    EXPECT_EQ(hud().HudMessage->text, "Failed");
    hud().ShowHud("Please wait");
    EXPECT_EQ(hud().HudMessage->text, "Please wait");
    EXPECT_TRUE(hud().cardAnimationRunning());
    hud().HudHide();
    EXPECT_FALSE(hud().cardAnimationRunning());
    // Plain hiding stops the cards but leaves the last message in place, unlike the two calls that
    // report a result.
    EXPECT_EQ(hud().HudMessage->text, "Please wait");
}

TEST_F(KVOHudTest, SetCloseWithoutAnimationIsHarmless) {
    const auto before = engine.log().nextIndex();
    // No loop was ever started, so closing twice and then hiding has nothing to stop and must not
    // log anything.
    hud().SetClose();
    hud().SetClose();
    hud().HudHide();
    run.frames(3);
    EXPECT_TRUE(engine.log().since(before).empty());
    EXPECT_FALSE(hud().cardAnimationRunning());
}

TEST_F(KVOHudTest, CardLoopFoldsFansAndShowsTheBackAgain) {
    hud().ShowHud("Please wait");
    run.runFor(1.05f); // fold done, fan-out begins
    EXPECT_EQ(picture(0), "card0");
    EXPECT_EQ(picture(1), "card1");
    EXPECT_EQ(picture(2), "card2");
    run.runFor(1.0f);
    // At 2.05 s the fan-out is complete: the outer cards are back at their starting places, the
    // left one tilted by 15 degrees and the middle one still at 0.
    EXPECT_NEAR(card(0).localPosition().x, -20, 0.01);
    EXPECT_NEAR(card(2).localPosition().x, 20, 0.01);
    EXPECT_NEAR(card(0).localEulerAngles().z, 15, 0.01);
    EXPECT_NEAR(card(1).localPosition().x, 0, 0.01);
    run.runFor(0.7f); // 2.75 s: back to the front picture, folding again
    EXPECT_EQ(picture(0), "front");
    EXPECT_EQ(picture(2), "front");
    run.runFor(0.85f); // 3.6 s: nearly folded, the next fan-out comes at 3.7 s
    EXPECT_NEAR(card(0).localPosition().x, 0, 0.5);
    EXPECT_EQ(picture(1), "front");

    // Closing stops the loop; tweens already under way may finish, nothing new starts.
    hud().SetClose();
    // The loop was closed at 3.6 s, just before the fan-out due at 3.7 s. This wait lets a fold
    // still under way come to rest before the position is taken.
    run.runFor(1.5f);
    const auto x = card(2).localPosition().x;
    // 3.0 s is longer than a full round, so the card has to hold its place through all the stages
    // of one.
    run.runFor(3.0f);
    EXPECT_EQ(card(2).localPosition().x, x);
    EXPECT_EQ(picture(0), "front");
}

TEST_F(KVOHudTest, ReloadedTitleSceneKeepsTheFirstOverlay) {
    KVOHud* first = &hud();
    run.loadScene(1);
    EXPECT_EQ(KVOHud::Instance.get(), first);
    // Loading the title again builds a second overlay while the first is still alive, and the
    // second has to give way.
    run.loadScene(0);
    // The extra frame lets the duplicate be removed before the overlays are counted.
    run.frame();
    EXPECT_EQ(KVOHud::Instance.get(), first);
    int overlays = 0;
    engine.forEachObject([&](engine::SceneObject& o) { overlays += o.getComponent<KVOHud>() != nullptr; });
    EXPECT_EQ(overlays, 1);
}

} // namespace
