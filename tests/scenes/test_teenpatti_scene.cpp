// The Teen Patti table and the dice-track scenes loaded as the app loads
// them, played through the pointer.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "game/prototypes/dicetrack/Playmanager.h"
#include "game/teenpatti/CardsManage.h"
#include "scenes/DiceTrackScene.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TeenPattiScene.h"

namespace {

// Runs one scene without a window on a 720 x 1280 screen. The runner keeps working on the engine
// beside it, so the engine must be declared first: it is then built before the runner and
// destroyed after it.
struct SceneRun {
    engine::Engine engine{engine::EngineOptions{{720, 1280}, 3}};
    engine::HeadlessRunner run{engine};

    explicit SceneRun(int buildIndex) {
        // Registration has to come before loading, since the scene is looked up by its build
        // index.
        registerGameScenes(engine);
        run.loadScene(buildIndex);
    }
    void clickOn(const char* name) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on without
        // the click.
        engine::SceneObject* button = engine.find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->getComponent<engine::Button>(), nullptr) << name;
        // The click goes to the button's centre as a pointer event rather than calling its
        // handler, so layout and hit testing are exercised too.
        run.click(engine::rectTransformOf(*button).screenRect().center());
    }
    // Every UI rectangle of the scene lies on the 720 x 1280 screen.
    void expectAllOnScreen() {
        engine.forEachObject([](engine::SceneObject& o) {
            auto* rt = o.getComponent<engine::RectTransform>();
            // Hidden objects are skipped, and half a pixel of overhang is allowed for rounding.
            if (!rt || !o.activeInHierarchy()) return;
            const engine::Rect r = rt->screenRect();
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= 720.5f && r.y + r.height <= 1280.5f)
                << o.name();
        });
    }
};

TEST(TeenPattiScene, RegisteredUnderItsIndexAndNameNextToTheDiceTrack) {
    engine::Engine engine;
    registerGameScenes(engine);
    bool teenpatti = false, dicetrack = false;
    for (const auto& scene : engine.scenes()) {
        // Index and name must match on the same entry; a right name under another index does not
        // count.
        teenpatti = teenpatti || (scene.buildIndex == 2 && scene.name == "teenpatti");
        dicetrack = dicetrack || (scene.buildIndex == 5 && scene.name == "dicetrack");
    }
    EXPECT_TRUE(teenpatti);
    EXPECT_TRUE(dicetrack);
}

TEST(TeenPattiScene, TheDealButtonDealsEverySeatAndNamesAWinner) {
    SceneRun scene(scenes::kTeenPattiSceneIndex);
    scene.expectAllOnScreen();
    TeenPatti::CardsManage* table = TeenPatti::CardsManage::Instance.get();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->UIview.size(), 4u);
    for (const auto& view : table->UIview) {
        EXPECT_EQ(view.WinStatus->text, "");
        for (const auto& picture : view.VisibalCards) EXPECT_EQ(picture->sprite->name, "card_back");
    }

    std::set<std::string> statusesSeen;
    for (int deal = 0; deal < 2; ++deal) {
        scene.clickOn("SuffleCards");
        int winners = 0;
        for (const auto& view : table->UIview) {
            EXPECT_NE(view.Userspec->text, "");
            EXPECT_FALSE(view.WinStatus->text.empty());
            // rfind with position 0 is a prefix test, and its result adds 1 for a winning seat.
            // The check below accepts several winners.
            winners += view.WinStatus->text.rfind("Win, ", 0) == 0;
            statusesSeen.insert(view.WinStatus->text);
            for (const auto& picture : view.VisibalCards) EXPECT_EQ(picture->sprite->name.rfind("card_", 0), 0u);
            // The prefix "card_" also fits "card_back", so the back has to be ruled out
            // separately.
            for (const auto& picture : view.VisibalCards) EXPECT_NE(picture->sprite->name, "card_back");
        }
        EXPECT_GE(winners, 1);
    }
    // Four seats can add at most four different texts in one deal, so a fifth must come from the
    // second deal.
    EXPECT_GT(statusesSeen.size(), 4u) << "a second deal deals new hands";
    // A card's picture is the one named after it.
    const auto& seat0 = *table->UIPlayers[0];
    EXPECT_EQ(table->UIview[0].VisibalCards[0]->sprite, seat0.Cards[0]->image);
}

TEST(DiceTrackScene, TheDieButtonRollsAndTheLabelsShowThePlayers) {
    SceneRun scene(scenes::kDiceTrackSceneIndex);
    scene.expectAllOnScreen();
    auto* manager = scene.engine.findObjectOfType<Playmanager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->PlayerText.size(), 4u);
    for (const auto& label : manager->PlayerText) EXPECT_EQ(label->text, "-1");
    EXPECT_EQ(manager->txtDiceval->text, "-");
    for (int press = 0; press < 3; ++press) {
        scene.clickOn("ClickOnDice");
        // The roll is random, so the label is compared with the stored value and the value with
        // the range 1 to 6.
        EXPECT_EQ(manager->txtDiceval->text, std::to_string(manager->DiceVal));
        EXPECT_GE(manager->DiceVal, 1);
        EXPECT_LE(manager->DiceVal, 6);
    }
}

} // namespace
