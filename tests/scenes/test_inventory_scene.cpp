// The inventory scene through the pointer: items dragged between the armoury's
// spawners, the backpack's drop slots and the discard spawner.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "game/prototypes/inventory/Inventory.h"
#include "scenes/InventoryScene.h"
#include "scenes/SceneCatalog.h"

namespace {

// Drives the inventory scene with pointer drags on a headless engine and checks where an item ends
// up, whether it still blocks raycasts and what inventoryText lists. Objects are looked up by path
// suffix on each call, so after a drag the same path can name another object. Tests that follow an
// item therefore take a reference or handle to it before moving it. A case that changes the scene
// for good needs fresh() before the next one.
class InventoryScene : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // Also called in the middle of a test to start over. The runner works on a reference to the
    // engine, so it is dropped first and created last. Scenes have to be registered before
    // loadScene can find one by index.
    void fresh() {
        runner_.reset();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{{720, 1280}, 5});
        runner_ = std::make_unique<engine::HeadlessRunner>(*engine_);
        registerGameScenes(*engine_);
        runner_->loadScene(scenes::kInventorySceneIndex);
        runner_->frame();
    }
    // The first live object whose path ends with `path` at a "/".
    engine::SceneObject& object(const std::string& path) {
        // The suffix must begin right after a "/", so "S0" does not match a longer name that
        // merely ends in S0. The walk visits the remaining objects too, but found is set only
        // once.
        engine::SceneObject* found = nullptr;
        engine_->forEachObject([&](engine::SceneObject& o) {
            const std::string full = o.path();
            if (found == nullptr && (full == path || full.ends_with("/" + path))) found = &o;
        });
        if (found == nullptr) throw std::runtime_error("no object " + path);
        return *found;
    }
    engine::Vec2 at(const std::string& path) { return object(path).position().xy(); }
    void drag(const std::string& from, const std::string& to) { runner_->drag(at(from), at(to)); }
    void dragTo(const std::string& from, engine::Vec2 to) { runner_->drag(at(from), to); }
    std::string text() { return object("inventoryText").getComponent<engine::Text>()->text; }
    bool blocks(engine::SceneObject& item) { return item.getComponent<engine::CanvasGroup>()->blocksRaycasts; }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

TEST_F(InventoryScene, IsRegisteredAsInventoryAndStartsWithTheKey) {
    EXPECT_EQ(engine_->activeSceneName(), "inventory");
    EXPECT_EQ(engine_->activeSceneIndex(), scenes::kInventorySceneIndex);
    EXPECT_EQ(text(), " - Key - ");
    for (int i = 0; i < scenes::kInventorySlots; ++i) EXPECT_EQ(object("S" + std::to_string(i)).tag(), "Droper");
}

TEST_F(InventoryScene, ASpawnersItemDroppedInASlotStaysLockedAndTheSpawnerShowsACopy) {
    engine::SceneObject& sword = object("SpawnerSword/Sword");
    drag("SpawnerSword/Sword", "S2");
    EXPECT_EQ(sword.parent(), &object("S2"));
    EXPECT_FALSE(blocks(sword));
    EXPECT_EQ(text(), " - Key - Sword - ");
    // The dragged sword now hangs under S2, so the spawner's first child must be another object.
    // Its equal name makes "SpawnerSword/Sword" find the copy from here on.
    engine::SceneObject* copy = object("SpawnerSword").child(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &sword);
    EXPECT_EQ(copy->name(), "Sword");
    EXPECT_TRUE(blocks(*copy));

    // The locked item cannot be picked up again; the copy can.
    drag("S2", "S3");
    EXPECT_EQ(sword.parent(), &object("S2"));
    drag("SpawnerSword/Sword", "S3");
    EXPECT_EQ(text(), " - Key - Sword - Sword - ");
}

TEST_F(InventoryScene, RefusedDropsReturnTheItemToItsStart) {
    struct Case {
        std::string item, target; // an empty target: released over the bare background
    };
    // The cases share one scene without fresh(): a refused drop leaves everything as it was, so
    // the same shield serves three cases in a row.
    const Case cases[] = {
        {"SpawnerShield/Shield", ""},           // over nothing
        {"SpawnerShield/Shield", "S0"},         // onto the occupied slot
        {"SpawnerShield/Shield", "SpawnerBow"}, // onto an occupied spawner, not from a slot
        {"S0/Key", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " -> " + c.target);
        engine::SceneObject& item = object(c.item);
        engine::SceneObject* parent = item.parent();
        const engine::Vec3 start = item.position();
        if (c.target.empty()) dragTo(c.item, {360, 20});
        else drag(c.item, c.target);
        runner_->frame();
        EXPECT_EQ(item.parent(), parent);
        EXPECT_NEAR(item.position().x, start.x, 0.01f);
        EXPECT_NEAR(item.position().y, start.y, 0.01f);
        EXPECT_TRUE(blocks(item));
        EXPECT_EQ(text(), " - Key - ");
    }
}

TEST_F(InventoryScene, SpawnersRemoveWhatTheyTake) {
    struct Case {
        std::string item, spawner, text;
        bool spawnerStaysEmpty;
    };
    const Case cases[] = {
        {"S0/Key", "SpawnerSword", " - ", false},           // from a slot onto an occupied spawner
        {"S0/Key", scenes::kInventoryDiscard, " - ", true}, // onto the empty spawner
        {"SpawnerBow/Bow", scenes::kInventoryDiscard, " - Key - ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " -> " + c.spawner);
        fresh();
        // The handle reads null once its object is destroyed, which a plain reference could not
        // show.
        engine::Ref<engine::SceneObject> item = &object(c.item);
        // Taken after fresh(), because each new engine has its own log; the first entry past the
        // mark is then the first one written from the drag on.
        const std::size_t mark = engine_->log().nextIndex();
        drag(c.item, c.spawner);
        runner_->frame();
        EXPECT_EQ(item.get(), nullptr);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(engine_->log().since(mark).front().text, "Call here in slot spwaner");
        if (c.spawnerStaysEmpty) {
            EXPECT_EQ(object(c.spawner).childCount(), 0u);
        }
    }
}

} // namespace
