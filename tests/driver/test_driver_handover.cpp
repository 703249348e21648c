// Private hand-over between people through the driver: between turns a cover
// hides the hand tray and names the seat about to play; that seat's hand
// shows and its time starts only when the cover is tapped. Off by default,
// and never against the computer.
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/prefs.h"
#include "game/shell/CardOptionsPanel.h"
#include "game/shell/TitleScreen.h"
#include "scenes/TitleScene.h"

namespace drivertest {
namespace {

class HandOver : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        restart();
        coverOption(true);
    }
    // A new run on the same data folder, without saving on the way out (as
    // if the program were killed), and without advertisements, which could
    // cover the board.
    void restart() {
        session_.reset();
        host_.reset();
        app::AppOptions options;
        options.dataDir = dataDir_;
        options.seed = 11;
        options.driver = true;
        options.remoteConfig = "none";
        host_ = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
        session_ = std::make_unique<app::driver::Session>(*host_);
    }
    void coverOption(bool on) { host_->engine().prefs().setInt(std::string(CardOptionsPanel::PrivateHandOverKey), on); }
    void startMatch(int seats, bool computer = false) {
        must({{"op", "options"}, {"NoOfPlayers", seats}, {"ISAION", computer}});
        must({{"op", "load"}, {"scene", "match"}});
    }
    json match() { return must({{"op", "state"}})["match"]; }
    json find(const std::string& path) { return must({{"op", "find"}, {"path", path}})["object"]; }
    bool visible(const std::string& path) { return find(path)["visible"].get<bool>(); }
    void click(const std::string& path) { must({{"op", "click"}, {"path", path}}); }
    void key(const std::string& name) { must({{"op", "key"}, {"key", name}}); }
    void step(double seconds) { must({{"op", "step"}, {"seconds", seconds}}); }
    void tapAt(const json& record) {
        const json& r = record.at("rect");
        must({{"op", "click"},
              {"x", r[0].get<float>() + r[2].get<float>() / 2},
              {"y", r[1].get<float>() + r[3].get<float>() / 2}});
    }
    std::string hand(int seat) { return "Hand" + std::to_string(seat); }
    bool covered() { return match()["handCovered"].get<bool>(); }
    // Lets the open turn run out; the next seat is to move afterwards.
    void timeOut() { step(30.5); }
    static int filled(const json& m) {
        int n = 0;
        for (const json& cell : m["cells"]) n += cell["cardIndex"].get<int>() != -1;
        return n;
    }
};

TEST_F(HandOver, TheFirstTurnOfANewMatchIsNotCovered) {
    startMatch(2);
    EXPECT_FALSE(covered());
    EXPECT_FALSE(visible("HandOverCover"));
    EXPECT_TRUE(visible(hand(0)));
    EXPECT_EQ(match()["timer"], 30);
}

TEST_F(HandOver, TheCoverHidesTheHandAndHoldsTheTimeUntilItIsTapped) {
    startMatch(2);
    // Seat 0 places a card by tap; the scoring run ends with the turn change.
    tapAt(must({{"op", "tree"}, {"path", hand(0)}})["objects"][1]);
    tapAt(find("S30"));
    for (int i = 0; i < 40 && match()["currentTurn"] != 1; ++i) step(0.25);
    ASSERT_EQ(match()["currentTurn"], 1);

    EXPECT_TRUE(covered());
    EXPECT_TRUE(visible("HandOverCover"));
    EXPECT_EQ(find("txtHandOver")["text"], "Pass to Player 2");
    EXPECT_FALSE(visible(hand(1))) << "the next seat's cards show before it took the device";
    EXPECT_FALSE(visible(hand(0)));
    EXPECT_FALSE(visible("Action_Hint"));
    EXPECT_TRUE(match()["timer"].is_null()) << "the turn's time runs under the cover";
    EXPECT_EQ(find("txtTimeLeft")["text"], "30") << "the bar shows the whole turn, standing";

    // However long the device takes to pass, no time runs out, and nothing
    // on the board or from the keyboard places a card.
    const json before = match();
    step(90);
    const json tray = find(hand(1))["rect"];
    const float trayX = tray[0].get<float>() + tray[2].get<float>() / 2;
    const float trayY = tray[1].get<float>() + tray[3].get<float>() / 2;
    must({{"op", "drag"}, {"from", {{"x", trayX}, {"y", trayY}}}, {"to", {{"path", "S31"}}}});
    key("1");
    key("right");
    key("enter");
    tapAt(find("S32"));
    json now = match();
    EXPECT_EQ(now["currentTurn"], 1);
    EXPECT_EQ(now["cells"], before["cells"]);
    EXPECT_EQ(now["hands"], before["hands"]);
    EXPECT_TRUE(now["timer"].is_null());
    EXPECT_FALSE(visible("TimeUpNotice"));
    EXPECT_FALSE(visible("SelectionOutline"));

    click("Action_Hand_Over");
    EXPECT_FALSE(covered());
    EXPECT_FALSE(visible("HandOverCover"));
    EXPECT_TRUE(visible(hand(1)));
    EXPECT_TRUE(visible("Action_Hint"));
    EXPECT_EQ(match()["timer"], 30);
    step(2);
    EXPECT_EQ(match()["timer"], 28) << "the time starts with the tap";

    // The revealed hand plays as usual.
    const json cards = must({{"op", "tree"}, {"path", hand(1)}})["objects"];
    must({{"op", "drag"}, {"from", {{"id", cards[1]["id"]}}}, {"to", {{"path", "S31"}}}});
    EXPECT_EQ(filled(match()), filled(before) + 1);
}

TEST_F(HandOver, EachSeatIsNamedInTurn) {
    for (int seats = 2; seats <= 4; ++seats) {
        startMatch(seats);
        for (int turn = 1; turn <= seats; ++turn) {
            timeOut();
            const int seat = turn % seats;
            ASSERT_EQ(match()["currentTurn"], seat) << seats;
            EXPECT_EQ(find("txtHandOver")["text"], "Pass to Player " + std::to_string(seat + 1)) << seats;
            click("Action_Hand_Over");
            ASSERT_FALSE(covered()) << seats;
        }
    }
}

TEST_F(HandOver, SwitchedOffOrAgainstTheComputerNothingIsCovered) {
    struct Case {
        const char* name;
        bool option;
        bool computer;
    };
    for (const Case& c : {Case{"option off, people", false, false}, Case{"option on, computer", true, true}}) {
        coverOption(c.option);
        startMatch(2, c.computer);
        for (int turn = 1; turn <= 2; ++turn) {
            timeOut();
            if (c.computer && turn == 1) {
                // The computer's move ends its turn.
                for (int i = 0; i < 40 && match()["currentTurn"] != 0; ++i) step(0.25);
                ++turn;
            }
            const int seat = match()["currentTurn"].get<int>();
            EXPECT_FALSE(covered()) << c.name;
            EXPECT_FALSE(visible("HandOverCover")) << c.name;
            EXPECT_TRUE(visible(hand(seat))) << c.name;
            EXPECT_FALSE(match()["timer"].is_null()) << c.name << ": the turn's time runs at once";
        }
    }
}

TEST_F(HandOver, PanelsAndTheBackKeyLeaveTheCoverInPlace) {
    startMatch(2);
    timeOut();
    ASSERT_TRUE(covered());
    // The back key asks whether to leave; staying comes back to the cover.
    key("back");
    step(1);
    EXPECT_TRUE(visible("ExitUI"));
    click("Action_Exit_No");
    EXPECT_TRUE(covered());
    // A panel that pauses the match, opened and closed under the cover,
    // starts no time either.
    must({{"op", "click"}, {"path", "Action_Settings_Open"}});
    step(1);
    click("TglPause");
    step(5);
    click("Action_Settings_Close");
    step(1);
    EXPECT_TRUE(covered());
    EXPECT_TRUE(match()["timer"].is_null());
    EXPECT_EQ(match()["currentTurn"], 1);
    click("Action_Hand_Over");
    EXPECT_EQ(match()["timer"], 30);
}

TEST_F(HandOver, TheSwitchOnTheTitlesPanelIsTheMatchsSwitch) {
    coverOption(false);
    host_->engine().prefs().setInt(TitleScreen::FirstLoadKey, 1);
    must({{"op", "load"}, {"scene", "title"}});
    step(3);
    click("Action_Settings_Open");
    step(1);
    EXPECT_FALSE(find("TglPrivateHandOver")["isOn"].get<bool>());
    click("TglPrivateHandOver");
    click("TglFourColourDeck");
    click("Action_Settings_Close");
    const json prefs = must({{"op", "prefs"}})["plain"];
    EXPECT_EQ(prefs[std::string(CardOptionsPanel::PrivateHandOverKey)], 1);
    EXPECT_EQ(prefs[std::string(CardOptionsPanel::FourColourDeckKey)], 1);

    startMatch(2);
    click("Action_Settings_Open");
    step(1);
    EXPECT_TRUE(find("TglPrivateHandOver")["isOn"].get<bool>());
    EXPECT_TRUE(find("TglFourColourDeck")["isOn"].get<bool>());
    click("Action_Settings_Close");
    step(1);
    timeOut();
    EXPECT_TRUE(covered()) << "the choice made before the match applies in it";
}

// A continued match may be picked up by anyone: it opens with the cover for
// the seat to move.
TEST_F(HandOver, AContinuedMatchOpensCovered) {
    startMatch(3);
    timeOut();
    click("Action_Hand_Over");
    timeOut(); // seat 2 (Player 3) is to move; the match is saved at the change
    ASSERT_EQ(match()["currentTurn"], 2);

    restart();
    coverOption(true); // the switch stores its choice at once, so the new run has it
    app::driver::setMatchOptions(2, true, false);
    host_->engine().prefs().setInt(TitleScreen::FirstLoadKey, 1);
    must({{"op", "load"}, {"scene", "title"}});
    step(3);
    ASSERT_TRUE(visible("Action_Continue"));
    click("Action_Continue");
    step(2);
    ASSERT_EQ(match()["currentTurn"], 2);
    EXPECT_TRUE(covered());
    EXPECT_EQ(find("txtHandOver")["text"], "Pass to Player 3");
    EXPECT_TRUE(match()["timer"].is_null());
    click("Action_Hand_Over");
    EXPECT_TRUE(visible(hand(2)));
    EXPECT_EQ(match()["timer"], 30);
}

} // namespace
} // namespace drivertest
