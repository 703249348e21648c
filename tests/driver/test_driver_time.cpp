// The turn's time as a player meets it through the driver: the turn-time
// choice of the settings panel, the seconds left and the notice of a turn
// that ran out, and the switch that pauses the match while a panel is open.
#include <optional>
#include <string>

#include "driver_fixture.h"
#include "game/match/ZandriManager.h"
#include "game/shell/PlaySettings.h"

namespace drivertest {
namespace {

class DriverTime : public DriverTest {
protected:
    void load(const char* scene) { must({{"op", "load"}, {"scene", scene}}); }
    json state() { return must({{"op", "state"}}); }
    json match() { return state()["match"]; }
    json find(const std::string& path) { return must({{"op", "find"}, {"path", path}})["object"]; }
    void click(const std::string& path) { must({{"op", "click"}, {"path", path}}); }
    // Opens a panel and waits for it to grow in, as a person would.
    void open(const std::string& control) {
        click(control);
        step(1);
    }
    void step(double seconds) { must({{"op", "step"}, {"seconds", seconds}}); }
    json prefs() { return must({{"op", "prefs"}})["plain"]; }
    bool visible(const std::string& path) { return find(path)["visible"].get<bool>(); }
    // Through the match's settings panel, as a player would.
    void setPause(bool on) {
        open("Action_Settings_Open");
        if (find("TglPause")["isOn"] != on) click("TglPause");
        click("Action_Settings_Close");
    }
    int filledCells() {
        const json m = match();
        int n = 0;
        for (const json& cell : m["cells"]) n += cell["cardIndex"].get<int>() != -1;
        return n;
    }
};

struct TurnTimeCase {
    const char* name;
    int taps;                   // taps on the turn-time control, from the default
    int stored;                 // value stored under "TurnTime"
    std::optional<int> seconds; // turn length; none: no limit
};

void PrintTo(const TurnTimeCase& c, std::ostream* os) { *os << c.name; }

class TurnTimeChoice : public DriverTime, public ::testing::WithParamInterface<TurnTimeCase> {};

// The choice is made on the match's settings panel and applies from the next
// turn; the reloaded match starts with it.
TEST_P(TurnTimeChoice, SetsHowLongATurnLasts) {
    const TurnTimeCase& c = GetParam();
    load("match");
    open("Action_Settings_Open");
    for (int i = 0; i < c.taps; ++i) click("Action_Turn_Time");
    EXPECT_EQ(find("Action_Turn_Time/Label")["text"], PlaySettings::turnTimeLabel(c.stored));
    click("Action_Settings_Close");
    if (c.taps > 0) EXPECT_EQ(prefs()["TurnTime"], c.stored);
    else EXPECT_FALSE(prefs().contains("TurnTime"));

    load("match");
    ASSERT_EQ(match()["currentTurn"], 0);
    if (!c.seconds) {
        EXPECT_TRUE(match()["timer"].is_null());
        EXPECT_FALSE(visible("TimerBar"));
        EXPECT_FALSE(visible("txtTimeLeft"));
        step(125);
        EXPECT_EQ(match()["currentTurn"], 0) << "without a limit only a placement ends the turn";
        EXPECT_FALSE(visible("TimeUpNotice"));
        return;
    }
    const int seconds = *c.seconds;
    EXPECT_EQ(match()["timer"], seconds);
    EXPECT_TRUE(visible("TimerBar"));
    EXPECT_EQ(find("txtTimeLeft")["text"], std::to_string(seconds));
    step(seconds - 0.5);
    EXPECT_EQ(match()["currentTurn"], 0);
    EXPECT_EQ(find("txtTimeLeft")["text"], "1");
    step(1.0);
    EXPECT_EQ(match()["currentTurn"], 1);
    EXPECT_TRUE(visible("TimeUpNotice"));
    EXPECT_EQ(find("txtTimeUp")["text"], "Time's up: Player 1");
    step(2.0);
    EXPECT_FALSE(visible("TimeUpNotice"));
}

INSTANTIATE_TEST_SUITE_P(Choices, TurnTimeChoice,
                         ::testing::Values(TurnTimeCase{"default_thirty", 0, 30, 30}, TurnTimeCase{"sixty", 1, 60, 60},
                                           TurnTimeCase{"no_limit", 2, PlaySettings::NoTurnLimit, std::nullopt},
                                           TurnTimeCase{"fifteen", 3, 15, 15}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DriverTime, TheLastFiveSecondsShowInTheWarningColour) {
    load("match");
    Zandri::ZandriManager& m = *Zandri::ZandriManager::Instance;
    const engine::Color normal = m.NewProgress->color;
    step(24.5); // 6 s left
    EXPECT_EQ(find("txtTimeLeft")["text"], "6");
    EXPECT_EQ(m.NewProgress->color, normal);
    EXPECT_NE(m.txtTimeLeft->color, m.TimerWarningColor);
    step(1.0); // 5 s left
    EXPECT_EQ(find("txtTimeLeft")["text"], "5");
    EXPECT_EQ(m.NewProgress->color, m.TimerWarningColor);
    EXPECT_EQ(m.txtTimeLeft->color, m.TimerWarningColor);
    step(5.0); // the next turn starts in the normal colour
    EXPECT_EQ(match()["currentTurn"], 1);
    EXPECT_EQ(m.NewProgress->color, normal);
}

struct PauseCase {
    const char* name;
    bool pauseOn;
    const char* open;  // the control that opens the panel
    const char* close; // and the one that closes it
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PanelPause : public DriverTime, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PanelPause, APanelPausesTheTurnTimerOnlyWhenAsked) {
    const PauseCase& c = GetParam();
    load("match");
    setPause(c.pauseOn);
    EXPECT_EQ(prefs().value("PauseWhilePanelOpen", 0), c.pauseOn ? 1 : 0);
    EXPECT_EQ(state()["timeScale"], 1.0);
    const double before = match()["timer"].get<double>();

    click(c.open);
    EXPECT_EQ(state()["timeScale"], c.pauseOn ? 0.0 : 1.0);
    step(10);
    const double during = match()["timer"].get<double>();
    if (c.pauseOn) {
        EXPECT_EQ(during, before) << "the turn stands still behind the panel";
        // The panel does not wait for its grow-in, which runs in game time.
        EXPECT_EQ(find(std::string(c.open) == "Action_Settings_Open" ? "SettingsUI/Window"
                       : std::string(c.open) == "Action_Rules_Open"  ? "RulesUI/Window"
                                                                     : "ExitUI/Window")["localScale"][0],
                  1.0);
    } else {
        EXPECT_LT(during, before - 9);
    }
    click(c.close);
    EXPECT_EQ(state()["timeScale"], 1.0);
    step(2);
    EXPECT_LT(match()["timer"].get<double>(), during) << "the turn goes on once the panel is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelPause,
    ::testing::Values(PauseCase{"settings_paused", true, "Action_Settings_Open", "Action_Settings_Close"},
                      PauseCase{"rules_paused", true, "Action_Rules_Open", "Action_Rules_Close"},
                      PauseCase{"exit_paused", true, "Action_Exit_Open", "Action_Exit_No"},
                      PauseCase{"settings_running", false, "Action_Settings_Open", "Action_Settings_Close"},
                      PauseCase{"rules_running", false, "Action_Rules_Open", "Action_Rules_Close"},
                      PauseCase{"exit_running", false, "Action_Exit_Open", "Action_Exit_No"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DriverTime, SwitchingThePauseOnInTheOpenSettingsPausesAtOnce) {
    load("match");
    open("Action_Settings_Open");
    click("TglPause");
    EXPECT_EQ(state()["timeScale"], 0.0);
    click("TglPause");
    EXPECT_EQ(state()["timeScale"], 1.0);
    click("TglPause");
    click("Action_Settings_Close");
    EXPECT_EQ(state()["timeScale"], 1.0);
    EXPECT_EQ(prefs()["PauseWhilePanelOpen"], 1);
}

TEST_F(DriverTime, APausingPanelHoldsTheComputersMove) {
    load("match");
    setPause(true);
    step(31); // the human's turn runs out; the computer moves 3.3 s into its turn
    ASSERT_EQ(match()["currentTurn"], 1);
    const int filled = filledCells();
    click("Action_Rules_Open");
    step(20);
    EXPECT_EQ(filledCells(), filled);
    EXPECT_EQ(match()["currentTurn"], 1);
    click("Action_Rules_Close");
    step(4);
    EXPECT_EQ(filledCells(), filled + 1);
}

TEST_F(DriverTime, LeavingThroughTheExitQuestionLeavesTimeRunning) {
    load("match");
    setPause(true);
    click("Action_Exit_Open");
    EXPECT_EQ(state()["timeScale"], 0.0);
    click("Action_Exit_Yes");
    step(0.1);
    EXPECT_EQ(state()["scene"], 0);
    EXPECT_EQ(state()["timeScale"], 1.0);
}

// The title screen's settings panel carries the same switch and stores it;
// nothing there pauses.
TEST_F(DriverTime, TheTitleScreensSwitchIsStored) {
    load("title");
    step(6); // the intro; a first start asks for consent and shows the rules
    must({{"op", "ads"}, {"action", "consent"}, {"answer", "accept"}});
    click("Action_Rules_Close");
    open("Action_Settings_Open");
    EXPECT_EQ(find("TglPause")["isOn"], false);
    click("TglPause");
    EXPECT_EQ(prefs()["PauseWhilePanelOpen"], 1);
    EXPECT_EQ(state()["timeScale"], 1.0);
    click("Action_Settings_Close");
    open("Action_Settings_Open");
    EXPECT_EQ(find("TglPause")["isOn"], true);
}

} // namespace
} // namespace drivertest
