// The stored play settings: defaults when nothing (or nonsense) is stored,
// and the order in which the turn-time control steps through its choices.
#include "game/shell/PlaySettings.h"
#include "shell_fixture.h"

using namespace shell_test;

namespace {

using PlaySettingsTest = ShellTest;

// The fixture's store is empty, so each getter has to supply its own default.
TEST_F(PlaySettingsTest, NothingStoredMeansTheStandardMatch) {
    EXPECT_EQ(PlaySettings::turnSeconds(), 30);
    EXPECT_EQ(PlaySettings::animationSpeed(), PlaySettings::AnimationSpeed::Normal);
    EXPECT_EQ(PlaySettings::animationFactor(), 1.0f);
    EXPECT_FALSE(PlaySettings::pauseWhilePanelOpen());
}

TEST_F(PlaySettingsTest, StoredValuesAreReadBackAndUnknownOnesFallBack) {
    struct Case {
        int storedTurn;
        int turn;
        int storedSpeed;
        float factor;
    };
    // A stored turn time of 0 is a real choice and means no limit, whereas 45 and -3 are not
    // choices and read as 30. Speed 1 gives the factor 0.5, and 0 gives 1.0, as do the unknown
    // values 7 and -1.
    for (const Case& c : {Case{15, 15, 1, 0.5f}, Case{60, 60, 0, 1.0f}, Case{0, PlaySettings::NoTurnLimit, 1, 0.5f},
                          Case{45, 30, 7, 1.0f}, Case{-3, 30, -1, 1.0f}}) {
        SCOPED_TRACE(c.storedTurn);
        prefs().setInt(PlaySettings::TurnTimeKey, c.storedTurn);
        prefs().setInt(PlaySettings::AnimationSpeedKey, c.storedSpeed);
        EXPECT_EQ(PlaySettings::turnSeconds(), c.turn);
        EXPECT_EQ(PlaySettings::animationFactor(), c.factor);
    }
    PlaySettings::setTurnSeconds(45); // not a choice: the default is stored instead
    EXPECT_EQ(prefs().getInt(PlaySettings::TurnTimeKey), 30);
    PlaySettings::setPauseWhilePanelOpen(true);
    EXPECT_EQ(prefs().getInt(PlaySettings::PauseWhilePanelOpenKey), 1);
}

// Starting from 30, four steps visit 60, no limit and 15 and come back to 30, so the order wraps
// round.
TEST_F(PlaySettingsTest, TheTurnTimeControlStepsRoundItsChoices) {
    int seconds = PlaySettings::DefaultTurnSeconds;
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        seconds = PlaySettings::nextTurnSeconds(seconds);
        labels.push_back(PlaySettings::turnTimeLabel(seconds));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"60 s", "No limit", "15 s", "30 s"}));
    // 45 is not one of the choices and has no successor, so the step lands on the default of 30.
    EXPECT_EQ(PlaySettings::nextTurnSeconds(45), 30);
}

} // namespace
