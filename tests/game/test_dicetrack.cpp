// The dice-track test: the manager's set-up and die, and a piece's move rule.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/ui/text.h"
#include "game/prototypes/dicetrack/Player.h"
#include "game/prototypes/dicetrack/Playmanager.h"

namespace {

// The engine is declared before the runner because the runner is built from it. The manager and
// label pointers refer to components of objects created in this engine, so they must not be used
// after it is gone.
struct DiceTrack : ::testing::Test {
    engine::Engine engine;
    engine::HeadlessRunner run{engine};
    Playmanager* manager = nullptr;
    std::vector<engine::Text*> labels;

    // A manager with `labelCount` labels and whatever the editor put in its
    // lists; set-up runs in the first frame.
    void build(int labelCount, std::vector<int> players = {}, std::vector<int> safe = {}) {
        engine::SceneObject& root = engine.createObject("Playmanager");
        manager = &root.addComponent<Playmanager>();
        manager->Players = std::move(players);
        manager->SafePoints = std::move(safe);
        manager->txtDiceval = &engine.createObject("txtDiceval", &root).addComponent<engine::Text>();
        for (int i = 0; i < labelCount; ++i) {
            labels.push_back(&engine.createObject("PlayerText", &root).addComponent<engine::Text>());
            manager->PlayerText.emplace_back(labels.back());
        }
        // The lists and labels have to be filled in before this frame, since the set-up it runs
        // appends to the lists and writes the labels.
        run.frame();
    }
};

TEST_F(DiceTrack, SetUpAddsTheSafeSquaresAndFourPlayersOffTheTrack) {
    build(4);
    EXPECT_EQ(manager->SafePoints, (std::vector<int>{0, 8, 13, 21, 26, 34, 39, 47}));
    EXPECT_EQ(manager->Players, (std::vector<int>{-1, -1, -1, -1}));
    for (engine::Text* label : labels) EXPECT_EQ(label->text, "-1");
}

// The two given players come first and set-up still adds four more, so the list holds six entries
// for four labels: 5, 30, -1, -1 are shown and the last two have no label.
TEST_F(DiceTrack, SetUpAppendsBehindWhatTheEditorHeldAndShowsTheFirstFour) {
    build(4, {5, 30}, {3});
    EXPECT_EQ(manager->SafePoints, (std::vector<int>{3, 0, 8, 13, 21, 26, 34, 39, 47}));
    EXPECT_EQ(manager->Players, (std::vector<int>{5, 30, -1, -1, -1, -1}));
    EXPECT_EQ(labels[0]->text, "5");
    EXPECT_EQ(labels[1]->text, "30");
    EXPECT_EQ(labels[3]->text, "-1");
    manager->Players[2] = 12;
    // The test refreshes the labels itself after writing to the list directly.
    manager->Set();
    EXPECT_EQ(labels[2]->text, "12");
}

TEST_F(DiceTrack, MissingLabelsAreReportedNotFatal) {
    // Two labels face four players: both are still written, and the shortage must leave at least
    // one error in the log.
    build(2);
    EXPECT_EQ(labels[1]->text, "-1");
    bool reported = false;
    for (const auto& entry : engine.log().entries()) reported = reported || entry.level == engine::LogLevel::Error;
    EXPECT_TRUE(reported);
}

TEST_F(DiceTrack, TheDieShowsOnlyOneToSixAndEveryFace) {
    build(4);
    std::set<int> seen;
    // With a fair die, 600 presses miss a given face with a chance of (5/6)^600, about 3e-48, so
    // the check for six distinct faces does not fail by bad luck.
    for (int press = 0; press < 600; ++press) {
        manager->ClickOnDice();
        ASSERT_GE(manager->DiceVal, 1);
        ASSERT_LE(manager->DiceVal, 6);
        ASSERT_EQ(manager->txtDiceval->text, std::to_string(manager->DiceVal));
        seen.insert(manager->DiceVal);
    }
    EXPECT_EQ(seen.size(), 6u);
    // Rolling moves nobody.
    EXPECT_EQ(manager->Players, (std::vector<int>{-1, -1, -1, -1}));
}

TEST(DiceTrackPlayer, OnlyASixBringsAPieceOntoTheTrack) {
    for (int roll = 1; roll <= 6; ++roll) {
        Player onTrack;
        onTrack.Isactive = true;
        // Left at its defaults, so the test also relies on a new piece starting off the track: a
        // roll of 5 must be refused and a 6 accepted.
        Player offTrack;
        EXPECT_TRUE(onTrack.ISCanmove(roll)) << roll;
        EXPECT_EQ(offTrack.ISCanmove(roll), roll == 6) << roll;
    }
}

} // namespace
